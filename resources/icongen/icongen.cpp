// Draws the game's icon, a small pile of round stones on a green tile, at
// every size the desktop and Windows ask for, and writes:
//   OUTDIR/rimo-<size>.png   one PNG a size
//   OUTDIR/rimo.ico          all sizes, largest first; 256 as PNG, the rest as
//                            32-bit bitmaps with alpha
// usage: rimo-icongen OUTDIR

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

constexpr int Sizes[] = {256, 128, 64, 48, 32, 16};

struct Stone
{
    double x; // centre, in units of the tile's width
    double y;
    double r;
};

// A pile seen from the front: three on the ground, two on them, one on top.
const std::vector<Stone> FullPile = {
    {0.28, 0.70, 0.15}, {0.50, 0.70, 0.15}, {0.72, 0.70, 0.15},
    {0.39, 0.49, 0.15}, {0.61, 0.49, 0.15},
    {0.50, 0.28, 0.15},
};
// Small sizes: fewer, larger stones, so each one stays a readable blob.
const std::vector<Stone> SmallPile = {
    {0.30, 0.66, 0.21}, {0.70, 0.66, 0.21},
    {0.50, 0.32, 0.21},
};

void drawTile(QPainter &painter, int size)
{
    const double margin = size <= 16 ? 0.0 : size * 0.04;
    const QRectF tile(margin, margin, size - 2 * margin, size - 2 * margin);
    const double radius = size <= 16 ? 3.0 : size * 0.18;
    QLinearGradient face(tile.topLeft(), tile.bottomLeft());
    face.setColorAt(0.0, QColor(200, 228, 200));
    face.setColorAt(1.0, QColor(150, 196, 150));
    painter.setPen(size <= 32 ? Qt::NoPen : QPen(QColor(60, 110, 60), size / 64.0));
    painter.setBrush(face);
    painter.drawRoundedRect(tile, radius, radius);
}

void drawStone(QPainter &painter, int size, const Stone &stone)
{
    const QPointF centre(stone.x * size, stone.y * size);
    const double r = stone.r * size;
    QRadialGradient body(centre - QPointF(r * 0.35, r * 0.35), r * 1.3);
    body.setColorAt(0.0, QColor(250, 120, 110));
    body.setColorAt(0.6, QColor(200, 30, 30));
    body.setColorAt(1.0, QColor(120, 10, 10));
    const double outline = size <= 16 ? 1.0 : qMax(1.0, size / 96.0);
    painter.setPen(QPen(QColor(70, 0, 0), outline));
    painter.setBrush(size <= 16 ? QBrush(QColor(210, 35, 35)) : QBrush(body));
    painter.drawEllipse(centre, r - outline / 2, r - outline / 2);
}

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawTile(painter, size);
    for (const Stone &stone : size <= 32 ? SmallPile : FullPile)
        drawStone(painter, size, stone);
    painter.end();
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

template<typename T>
void put(QByteArray &out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// BITMAPINFOHEADER, the colour rows bottom-up as BGRA, then the 1-bit mask.
QByteArray bitmap(const QImage &image)
{
    const int size = image.width();
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray out;
    put<quint32>(out, 40);
    put<qint32>(out, size);
    put<qint32>(out, size * 2); // colour rows and mask rows
    put<quint16>(out, 1);
    put<quint16>(out, 32);
    put<quint32>(out, 0); // BI_RGB
    put<quint32>(out, size * size * 4 + maskStride * size);
    put<qint32>(out, 0);
    put<qint32>(out, 0);
    put<quint32>(out, 0);
    put<quint32>(out, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
            put<quint32>(out, image.pixel(x, y)); // 0xAARRGGBB, little-endian: B G R A
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray ico(const std::vector<QImage> &images)
{
    std::vector<QByteArray> data;
    for (const QImage &image : images)
        data.push_back(image.width() >= 256 ? png(image) : bitmap(image));

    QByteArray out;
    put<quint16>(out, 0);
    put<quint16>(out, 1); // icon
    put<quint16>(out, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append('\0'); // no palette
        out.append('\0');
        put<quint16>(out, 1);  // planes
        put<quint16>(out, 32); // bits per pixel
        put<quint32>(out, static_cast<quint32>(data[i].size()));
        put<quint32>(out, offset);
        offset += static_cast<quint32>(data[i].size());
    }
    for (const QByteArray &bytes : data)
        out.append(bytes);
    return out;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    std::vector<QImage> images;
    for (int size : Sizes) {
        images.push_back(drawIcon(size));
        if (!write(out.filePath(QStringLiteral("rimo-%1.png").arg(size)), png(images.back())))
            return 1;
    }
    return write(out.filePath(QStringLiteral("rimo.ico")), ico(images)) ? 0 : 1;
}

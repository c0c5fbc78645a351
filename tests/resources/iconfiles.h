#pragma once

// Reading the icon files back as images, and comparing two images the way the
// icon check does.

#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace rimo::test {

// A channel may differ by this many levels (premultiplied, 0..255) ...
inline constexpr int ChannelTolerance = 1;
// ... and this many pixels of an image by more.
inline constexpr int StrayPixels = 4;

struct Difference
{
    bool sameSize = false;
    int pixels = 0;          // pixels that differ at all
    int beyondTolerance = 0; // pixels with a channel more than ChannelTolerance apart
    int largest = 0;         // the largest difference of one channel

    bool withinTolerance() const { return sameSize && beyondTolerance <= StrayPixels; }
};

// Compared premultiplied, as the painter blends: a pixel of alpha 1 and one of
// alpha 2 with the same colour are one level apart there, while their
// unpremultiplied colours may lie a hundred levels apart.
inline Difference compare(const QImage &a, const QImage &b)
{
    Difference difference;
    difference.sameSize = a.size() == b.size();
    if (!difference.sameSize)
        return difference;
    const QImage first = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            if (p == q)
                continue;
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            ++difference.pixels;
            difference.largest = std::max(difference.largest, most);
            if (most > ChannelTolerance)
                ++difference.beyondTolerance;
        }
    }
    return difference;
}

struct IcoEntry
{
    QImage image;
    bool png = false;
};

struct IcoFile
{
    std::vector<IcoEntry> entries;
    QString error; // empty when the file was read whole

    QImage imageOfSize(int size) const
    {
        for (const IcoEntry &entry : entries)
            if (entry.image.width() == size)
                return entry.image;
        return {};
    }
};

namespace detail {

template<typename T>
T little(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// A 32-bit bitmap with alpha: BITMAPINFOHEADER, its rows bottom-up as BGRA,
// then the AND mask, which the alpha channel already says.
inline QImage readBitmap(const QByteArray &data, QString &error)
{
    if (data.size() < 40 || little<quint32>(data, 0) != 40) {
        error = QStringLiteral("a bitmap without BITMAPINFOHEADER");
        return {};
    }
    const qint32 width = little<qint32>(data, 4);
    const qint32 height = little<qint32>(data, 8) / 2;
    if (little<quint16>(data, 14) != 32 || little<quint32>(data, 16) != 0 || width <= 0 || width > 256
        || height != width || data.size() < 40 + qsizetype(width) * height * 4) {
        error = QStringLiteral("a bitmap that is not square 32-bit BI_RGB");
        return {};
    }
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, height - 1 - y, little<quint32>(data, 40 + (qsizetype(y) * width + x) * 4));
    return image;
}

} // namespace detail

inline IcoFile readIco(const QString &path)
{
    IcoFile ico;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ico.error = QStringLiteral("cannot open ") + path;
        return ico;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 6 || detail::little<quint16>(bytes, 0) != 0 || detail::little<quint16>(bytes, 2) != 1) {
        ico.error = QStringLiteral("not an icon file");
        return ico;
    }
    const int count = detail::little<quint16>(bytes, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * qsizetype(i);
        if (bytes.size() < entry + 16) {
            ico.error = QStringLiteral("a cut-off directory");
            return ico;
        }
        const quint32 length = detail::little<quint32>(bytes, entry + 8);
        const quint32 offset = detail::little<quint32>(bytes, entry + 12);
        if (qsizetype(offset) + qsizetype(length) > bytes.size()) {
            ico.error = QStringLiteral("an image past the end of the file");
            return ico;
        }
        const QByteArray data = bytes.mid(offset, length);
        IcoEntry image;
        image.png = data.startsWith("\x89PNG\r\n\x1a\n");
        image.image = image.png ? QImage::fromData(data, "png") : detail::readBitmap(data, ico.error);
        const int size = static_cast<unsigned char>(bytes[entry]);
        if (image.image.isNull() || image.image.width() != (size == 0 ? 256 : size)) {
            if (ico.error.isEmpty())
                ico.error = QStringLiteral("image %1 does not match its directory entry").arg(i + 1);
            return ico;
        }
        ico.entries.push_back(std::move(image));
    }
    return ico;
}

} // namespace rimo::test

// Reads the resource file that the Windows resource compiler made of rimo.rc
// and checks what an .exe would carry: the icon group and the manifest.

#include <QFile>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include <map>
#include <optional>
#include <tuple>

namespace {

// The numbers Windows itself gives these types: RT_ICON, RT_GROUP_ICON and RT_MANIFEST.
constexpr int RtIcon = 3;
constexpr int RtGroupIcon = 14;
constexpr int RtManifest = 24;

// A resource's type or name: a number, or a string.
struct Id
{
    // -1 marks an id that is a string. Ordinals read from the file are 16 bits wide, 0 to 65535,
    // so none can be mistaken for it.
    int ordinal = -1;
    QString name;
    // Both fields take part, because find() calls two names equal when neither is less than the
    // other.
    bool operator<(const Id &other) const
    {
        return std::tie(ordinal, name) < std::tie(other.ordinal, other.name);
    }
};

struct Resource
{
    Id type;
    Id name;
    QByteArray data;
};

// Little-endian. The cast to quint8 matters where char is signed: a byte of 0xFF would otherwise
// widen to -1 and set all the upper bits. There is no range check, so the caller makes sure that
// at + 1 lies inside the data.
quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// The upper half is widened to unsigned 32 bits before the shift; as a plain int, a value from
// 0x8000 up would be shifted into the sign bit.
quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return u16(bytes, at) | quint32(u16(bytes, at + 2)) << 16;
}

// Reads one type or name and moves at past it, so that two calls in a row read the two fields. FF
// FF 0E 00 gives ordinal 14 and moves 4 bytes; the string MAINICON takes 8 * 2 bytes and a 2-byte
// zero, 18 in all. With fewer than 4 bytes left it gives nothing.
std::optional<Id> readId(const QByteArray &bytes, qsizetype &at)
{
    Id id;
    if (at + 4 > bytes.size())
        return std::nullopt;
    if (u16(bytes, at) == 0xFFFF) {
        id.ordinal = u16(bytes, at + 2);
        at += 4;
        return id;
    }
    while (at + 2 <= bytes.size() && u16(bytes, at) != 0) {
        id.name.append(QChar(u16(bytes, at)));
        at += 2;
    }
    // Steps over the closing zero; if it stayed, the next call would start on it and read an empty
    // name.
    at += 2;
    return id;
}

// The .res format: each resource is a header (sizes, type, name, flags) and its
// data, both aligned to four bytes; the first one is an empty marker.
std::optional<QList<Resource>> parse(const QByteArray &bytes)
{
    QList<Resource> resources;
    qsizetype at = 0;
    // Both sizes must be there to be read; a tail shorter than 8 bytes ends the loop without an
    // error.
    while (at + 8 <= bytes.size()) {
        const quint32 dataSize = u32(bytes, at);
        const quint32 headerSize = u32(bytes, at + 4);
        // The cursor serves only the type and the name. The data is found through headerSize, so
        // the padding and flags after the name need no reading.
        qsizetype field = at + 8;
        const auto type = readId(bytes, field);
        const auto name = readId(bytes, field);
        // Summed in 64 bits, since two large 32-bit sizes could wrap around to a small total and
        // pass the check.
        if (!type || !name || quint64(at) + headerSize + dataSize > quint64(bytes.size()))
            return std::nullopt;
        // Drops the empty marker, and any other resource without data.
        if (dataSize > 0)
            resources.append({*type, *name, bytes.mid(at + headerSize, dataSize)});
        // Rounds up to the next multiple of four: a 32-byte header with 5 bytes of data at 0 ends
        // at 37, and the next header is read at 40.
        at = (at + headerSize + dataSize + 3) & ~qsizetype(3);
    }
    return resources;
}

} // namespace

// QTest runs initTestCase() first, and skips the other tests if it fails, so they can count on
// m_resources being filled.
class TestWinResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconGroup();
    void manifest();

private:
    QList<Resource> m_resources;
    // The first match, or null. The pointer leads into m_resources, so the list must not change
    // while it is in use.
    const Resource *find(int type, const Id &name) const
    {
        for (const Resource &resource : m_resources)
            if (resource.type.ordinal == type && !(resource.name < name) && !(name < resource.name))
                return &resource;
        return nullptr;
    }
};

void TestWinResources::initTestCase()
{
    QFile file(QStringLiteral(RIMO_RES_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), RIMO_RES_FILE);
    const auto resources = parse(file.readAll());
    // QVERIFY returns from the function on failure, so the line below never dereferences an empty
    // optional.
    QVERIFY(resources);
    m_resources = *resources;
}

// Walks the group's directory and follows each entry's id to the icon resource that holds the
// image. An entry is 14 bytes here, not the 16 of an .ico file, because it ends in a 2-byte id
// where the file has a 4-byte offset.
void TestWinResources::iconGroup()
{
    const Resource *group = find(RtGroupIcon, Id{-1, QStringLiteral("MAINICON")});
    QVERIFY(group);
    const QByteArray &data = group->data;
    QVERIFY(data.size() >= 6);
    QCOMPARE(u16(data, 0), 0);
    QCOMPARE(u16(data, 2), 1);
    QCOMPARE(u16(data, 4), 6);
    // 90 bytes exactly, which also keeps the reads in the loop inside the data.
    QCOMPARE(data.size(), 6 + 6 * 14);

    const int sizes[] = {256, 128, 64, 48, 32, 16};
    for (int i = 0; i < 6; ++i) {
        const qsizetype entry = 6 + i * 14;
        const int size = sizes[i];
        QCOMPARE(int(quint8(data[entry])), size % 256);     // width; 0 means 256
        QCOMPARE(int(quint8(data[entry + 1])), size % 256); // height
        QCOMPARE(u16(data, entry + 4), 1);                   // planes
        QCOMPARE(u16(data, entry + 6), 32);                  // bits per pixel
        const quint16 id = u16(data, entry + 12);
        // The icons are numbered 1 to 6 in the order of the sizes, so the 256-pixel image is icon
        // 1.
        QCOMPARE(id, quint16(i + 1));

        const Resource *image = find(RtIcon, Id{id, {}});
        QVERIFY(image);
        QCOMPARE(u32(data, entry + 8), quint32(image->data.size()));
        if (size == 256) {
            QVERIFY(image->data.startsWith("\x89PNG\r\n\x1a\n"));
            QImage png;
            QVERIFY(png.loadFromData(image->data, "PNG"));
            QCOMPARE(png.size(), QSize(256, 256));
            QVERIFY(png.hasAlphaChannel());
        } else {
            const QByteArray &bmp = image->data;
            QCOMPARE(u32(bmp, 0), 40u);                                  // BITMAPINFOHEADER
            QCOMPARE(qint32(u32(bmp, 4)), size);                         // width
            QCOMPARE(qint32(u32(bmp, 8)), 2 * size);                     // colour and mask rows
            QCOMPARE(u16(bmp, 14), 32);                                  // bits per pixel
            // The mask has one bit per pixel, each row padded to 4 bytes: 48 pixels need 6 bytes
            // and take 8. The whole 48-pixel bitmap is then 40 + 9216 + 384 = 9640 bytes.
            const qsizetype maskStride = ((size + 31) / 32) * 4;
            QCOMPARE(bmp.size(), 40 + size * size * 4 + maskStride * size);
            // The alpha channel is used: the corners are clear, the centre is not.
            const auto alpha = [&](int x, int y) { return quint8(bmp[40 + ((size - 1 - y) * size + x) * 4 + 3]); };
            // The lambda counts y from the top while the rows are stored bottom first: the alpha
            // of (0, 0) in a 32-pixel image is byte 40 + 31 * 32 * 4 + 3 = 4011.
            QVERIFY(alpha(size / 2, size / 2) == 255);
            // Only the top left corner is read, and the 16-pixel image is exempt.
            QVERIFY(size <= 16 || alpha(0, 0) == 0);
        }
    }
}

// Collects the attributes and namespace of each element by its name in one pass, then checks them.
// A later element of the same name replaces an earlier one.
void TestWinResources::manifest()
{
    const Resource *manifest = find(RtManifest, Id{1, {}});
    QVERIFY(manifest);

    std::map<QString, QXmlStreamAttributes> elements;
    std::map<QString, QString> namespaces;
    QXmlStreamReader xml(manifest->data);
    QString encoding;
    bool inDependency = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartDocument()) {
            // The reader gives the encoding only while it stands on the start of the document, so
            // it is kept here for the check after the loop.
            encoding = xml.documentEncoding().toString();
        } else if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("dependentAssembly"))
                inDependency = true;
            // assemblyIdentity names the program itself and also the assembly it depends on; the
            // second is filed apart so that it does not replace the first. An enclosing dependency
            // element starts earlier, so its own entry under this key is overwritten.
            const QString key = inDependency && name == QLatin1String("assemblyIdentity") ? QStringLiteral("dependency") : name;
            elements[key] = xml.attributes();
            namespaces[key] = xml.namespaceUri().toString();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("dependentAssembly")) {
            inDependency = false;
        }
    }
    // atEnd() is also true after a parse error, so the end of the loop alone does not show that
    // the XML was well formed.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    // Subscripting a missing key gives an empty value, so an absent element fails its comparison.
    QCOMPARE(namespaces["assembly"], QStringLiteral("urn:schemas-microsoft-com:asm.v1"));
    QCOMPARE(elements["assembly"].value("manifestVersion"), QStringLiteral("1.0"));
    QCOMPARE(encoding.toUpper(), QStringLiteral("UTF-8"));

    const QXmlStreamAttributes own = elements["assemblyIdentity"];
    QCOMPARE(own.value("version"), QStringLiteral("1.0.0.0"));
    QCOMPARE(own.value("processorArchitecture"), QStringLiteral("*"));
    QCOMPARE(own.value("type"), QStringLiteral("win32"));
    QVERIFY(!own.value("name").isEmpty());
    // Counted rather than subscripted, which would create the entry.
    QVERIFY(elements.count("description"));

    const QXmlStreamAttributes controls = elements["dependency"];
    QCOMPARE(controls.value("name"), QStringLiteral("Microsoft.Windows.Common-Controls"));
    QCOMPARE(controls.value("version"), QStringLiteral("6.0.0.0"));
    QCOMPARE(controls.value("type"), QStringLiteral("win32"));
    QCOMPARE(controls.value("processorArchitecture"), QStringLiteral("*"));
    QCOMPARE(controls.value("publicKeyToken"), QStringLiteral("6595b64144ccf1df"));
    QCOMPARE(controls.value("language"), QStringLiteral("*"));

    QVERIFY(elements.count("trustInfo"));
    // The version-3 schema, which knows requestedExecutionLevel.
    QCOMPARE(namespaces["trustInfo"], QStringLiteral("urn:schemas-microsoft-com:asm.v3"));
    QCOMPARE(namespaces["requestedExecutionLevel"], QStringLiteral("urn:schemas-microsoft-com:asm.v3"));
    const QXmlStreamAttributes level = elements["requestedExecutionLevel"];
    // The program runs with the rights of whoever starts it, without asking for elevation.
    QCOMPARE(level.value("level"), QStringLiteral("asInvoker"));
    QCOMPARE(level.value("uiAccess"), QStringLiteral("false"));
}

QTEST_GUILESS_MAIN(TestWinResources)
#include "tst_winresources.moc"

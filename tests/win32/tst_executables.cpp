// Reads the two built Windows executables, byte by byte, and checks what
// Windows would find in them: the machine, the GUI subsystem, imports from
// Windows' own DLLs only, and the resources: the icon group and the manifest.

#include <QFile>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace {

constexpr int RtIcon = 3;
constexpr int RtGroupIcon = 14;
constexpr int RtVersion = 16;
constexpr int RtManifest = 24;

// A resource's type or name: a number, or a string.
struct Id
{
    int ordinal = -1;
    QString name;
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

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return u16(bytes, at) | quint32(u16(bytes, at + 2)) << 16;
}

// A PE executable's parts that the checks read. Offsets are checked against
// the file's size: a truncated or foreign file fails the checks, it does not
// read past the end.
struct Executable
{
    quint16 machine = 0;
    quint16 magic = 0;
    quint16 subsystem = 0;
    quint16 dllCharacteristics = 0;
    quint32 timeDateStamp = 0;
    QString subsystemVersion; // "major.minor"
    QString osVersion;
    QStringList imports;
    QList<Resource> resources;
};

struct Section
{
    quint32 address;
    quint32 size;
    quint32 offset;
};

bool fits(const QByteArray &bytes, quint64 at, quint64 size)
{
    return at + size <= quint64(bytes.size());
}

// A relative virtual address to a file offset, through the section table.
std::optional<qsizetype> fileOffset(const QList<Section> &sections, quint32 rva)
{
    for (const Section &section : sections)
        if (rva >= section.address && rva - section.address < section.size)
            return qsizetype(section.offset) + (rva - section.address);
    return std::nullopt;
}

QString cString(const QByteArray &bytes, qsizetype at)
{
    const qsizetype end = bytes.indexOf('\0', at);
    return end < 0 ? QString() : QString::fromLatin1(bytes.mid(at, end - at));
}

// The resource tree: type, then name, then language, then the data.
bool readResources(const QByteArray &bytes, const QList<Section> &sections, qsizetype root, Executable &exe)
{
    const auto entryId = [&](quint32 name) -> std::optional<Id> {
        Id id;
        if (!(name & 0x80000000u)) {
            id.ordinal = int(name & 0xFFFF);
            return id;
        }
        const qsizetype at = root + (name & 0x7FFFFFFFu);
        if (!fits(bytes, quint64(at), 2) || !fits(bytes, quint64(at) + 2, 2ull * u16(bytes, at)))
            return std::nullopt;
        for (int i = 0; i < u16(bytes, at); ++i)
            id.name.append(QChar(u16(bytes, at + 2 + 2 * i)));
        return id;
    };
    const auto entries = [&](qsizetype directory) {
        QList<std::pair<quint32, quint32>> list;
        if (!fits(bytes, quint64(directory), 16))
            return list;
        const int count = u16(bytes, directory + 12) + u16(bytes, directory + 14);
        for (int i = 0; i < count && fits(bytes, quint64(directory) + 16 + 8ull * i, 8); ++i)
            list.append({u32(bytes, directory + 16 + 8 * i), u32(bytes, directory + 20 + 8 * i)});
        return list;
    };
    for (const auto &[typeName, typeOffset] : entries(root)) {
        const auto type = entryId(typeName);
        if (!type || !(typeOffset & 0x80000000u))
            return false;
        for (const auto &[name, nameOffset] : entries(root + (typeOffset & 0x7FFFFFFFu))) {
            const auto id = entryId(name);
            if (!id || !(nameOffset & 0x80000000u))
                return false;
            for (const auto &[language, dataOffset] : entries(root + (nameOffset & 0x7FFFFFFFu))) {
                const qsizetype entry = root + dataOffset;
                if ((dataOffset & 0x80000000u) || !fits(bytes, quint64(entry), 16))
                    return false;
                const auto data = fileOffset(sections, u32(bytes, entry));
                const quint32 size = u32(bytes, entry + 4);
                if (!data || !fits(bytes, quint64(*data), size))
                    return false;
                exe.resources.append({*type, *id, bytes.mid(*data, size)});
            }
        }
    }
    return true;
}

std::optional<Executable> parse(const QByteArray &bytes)
{
    Executable exe;
    if (!fits(bytes, 0, 64) || !bytes.startsWith("MZ"))
        return std::nullopt;
    const qsizetype pe = u32(bytes, 0x3C);
    if (!fits(bytes, quint64(pe), 24) || bytes.mid(pe, 4) != QByteArray("PE\0\0", 4))
        return std::nullopt;
    exe.machine = u16(bytes, pe + 4);
    const int sectionCount = u16(bytes, pe + 6);
    exe.timeDateStamp = u32(bytes, pe + 8);
    const qsizetype optional = pe + 24;
    const qsizetype optionalSize = u16(bytes, pe + 20);
    if (!fits(bytes, quint64(optional), quint64(optionalSize)) || optionalSize < 96)
        return std::nullopt;
    exe.magic = u16(bytes, optional);
    exe.subsystem = u16(bytes, optional + 68);
    exe.dllCharacteristics = u16(bytes, optional + 70);
    exe.osVersion = QStringLiteral("%1.%2").arg(u16(bytes, optional + 40)).arg(u16(bytes, optional + 42));
    exe.subsystemVersion = QStringLiteral("%1.%2").arg(u16(bytes, optional + 48)).arg(u16(bytes, optional + 50));
    const qsizetype directories = optional + (exe.magic == 0x20b ? 112 : 96);
    if (!fits(bytes, quint64(directories), 24))
        return std::nullopt;

    QList<Section> sections;
    const qsizetype table = optional + optionalSize;
    for (int i = 0; i < sectionCount; ++i) {
        const qsizetype header = table + 40 * i;
        if (!fits(bytes, quint64(header), 40))
            return std::nullopt;
        sections.append({u32(bytes, header + 12), std::max(u32(bytes, header + 8), u32(bytes, header + 16)),
                         u32(bytes, header + 20)});
    }

    // Imports: one descriptor of 20 bytes per DLL, its name at +12; a zero
    // descriptor ends the list.
    if (const quint32 importRva = u32(bytes, directories + 8)) {
        const auto first = fileOffset(sections, importRva);
        if (!first)
            return std::nullopt;
        for (qsizetype at = *first; fits(bytes, quint64(at), 20) && u32(bytes, at + 12); at += 20) {
            const auto name = fileOffset(sections, u32(bytes, at + 12));
            if (!name)
                return std::nullopt;
            exe.imports.append(cString(bytes, *name));
        }
    }
    if (const quint32 resourceRva = u32(bytes, directories + 16)) {
        const auto root = fileOffset(sections, resourceRva);
        if (!root || !readResources(bytes, sections, *root, exe))
            return std::nullopt;
    }
    return exe;
}

// A version resource: its fixed part's file version, and the strings of its
// StringFileInfo tables by key. Each block is its length, its value's length,
// its type, a NUL-ended UTF-16 key, then the value and the children, each
// aligned to four bytes.
struct VersionInfo
{
    QString fileVersion;
    std::map<QString, QString> strings;
};

qsizetype aligned(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

bool readVersionBlock(const QByteArray &bytes, qsizetype at, qsizetype end, int depth, VersionInfo &info)
{
    if (!fits(bytes, quint64(at), 6) || depth > 4)
        return false;
    const qsizetype length = u16(bytes, at);
    const qsizetype valueLength = u16(bytes, at + 2);
    const bool text = u16(bytes, at + 4) == 1;
    if (length < 6 || at + length > end)
        return false;
    QString key;
    qsizetype cursor = at + 6;
    for (; cursor + 1 < at + length && u16(bytes, cursor); cursor += 2)
        key += QChar(u16(bytes, cursor));
    cursor = aligned(cursor + 2);
    const qsizetype valueBytes = text ? valueLength * 2 : valueLength;
    if (depth == 0 && valueLength >= 52 && u32(bytes, cursor) == 0xFEEF04BD)
        info.fileVersion = QStringLiteral("%1.%2.%3.%4")
                               .arg(u16(bytes, cursor + 10)).arg(u16(bytes, cursor + 8))
                               .arg(u16(bytes, cursor + 14)).arg(u16(bytes, cursor + 12));
    if (depth == 3 && text) {
        QString value;
        for (qsizetype i = cursor; i + 1 < cursor + valueBytes && u16(bytes, i); i += 2)
            value += QChar(u16(bytes, i));
        info.strings[key] = value;
    }
    for (qsizetype child = aligned(cursor + valueBytes); child + 6 <= at + length;) {
        const qsizetype childLength = u16(bytes, child);
        if (!childLength || !readVersionBlock(bytes, child, at + length, depth + 1, info))
            break;
        child = aligned(child + childLength);
    }
    return true;
}

} // namespace

class TestExecutables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headers_data();
    void headers();
    void imports_data();
    void imports();
    void iconGroup_data();
    void iconGroup();
    void manifest_data();
    void manifest();
    void version_data();
    void version();

private:
    void executables();
    std::map<QString, Executable> m_executables; // by architecture
    const Resource *find(int type, const Id &name) const
    {
        QFETCH(QString, architecture);
        for (const Resource &resource : m_executables.at(architecture).resources)
            if (resource.type.ordinal == type && !(resource.name < name) && !(name < resource.name))
                return &resource;
        return nullptr;
    }
};

// Both executables, each a row of every test.
void TestExecutables::executables()
{
    QTest::addColumn<QString>("architecture");
    QTest::newRow("i686") << QStringLiteral("i686");
    QTest::newRow("x86-64") << QStringLiteral("x86-64");
}

void TestExecutables::initTestCase()
{
    const std::pair<const char *, const char *> files[] = {{"i686", RIMO_WIN32_EXE}, {"x86-64", RIMO_WIN64_EXE}};
    for (const auto &[architecture, path] : files) {
        QFile file(QString::fromLocal8Bit(path));
        QVERIFY2(file.open(QIODevice::ReadOnly), path);
        const auto exe = parse(file.readAll());
        QVERIFY2(exe, path);
        m_executables[QString::fromLatin1(architecture)] = *exe;
    }
}

void TestExecutables::headers_data()
{
    executables();
}

void TestExecutables::headers()
{
    QFETCH(QString, architecture);
    const Executable &exe = m_executables.at(architecture);
    QCOMPARE(exe.machine, architecture == "i686" ? quint16(0x14c) : quint16(0x8664));
    QCOMPARE(exe.magic, architecture == "i686" ? quint16(0x10b) : quint16(0x20b)); // PE32, PE32+
    QCOMPARE(exe.subsystem, quint16(2)); // the Windows GUI: no console window
    // Windows 7, the oldest it runs on, for both: the same frame metrics.
    QCOMPARE(exe.subsystemVersion, QStringLiteral("6.1"));
    QCOMPARE(exe.osVersion, QStringLiteral("6.1"));
    // Hardened as Windows programs are: loaded at a random address (with the
    // whole 64-bit range where there is one), data never executed, Terminal
    // Server aware.
    constexpr quint16 HighEntropyVa = 0x20, DynamicBase = 0x40, NxCompat = 0x100, TerminalServerAware = 0x8000;
    const quint16 wanted = DynamicBase | NxCompat | TerminalServerAware | (architecture == "i686" ? 0 : HighEntropyVa);
    QCOMPARE(exe.dllCharacteristics & wanted, wanted);
    // No link time: the same sources make the same bytes.
    QCOMPARE(exe.timeDateStamp, 0u);
}

void TestExecutables::imports_data()
{
    executables();
}

// Windows' own DLLs only: nothing of the compiler's runtime beside the game.
// And only those that Windows never looks for in the program's folder, where
// anyone may have put a DLL of that name: its KnownDLLs. (advapi32 gives the
// stack protector its random canary.) The common controls and Active
// Accessibility are loaded from the system when first needed.
void TestExecutables::imports()
{
    QFETCH(QString, architecture);
    const QStringList knownDlls = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll",
                                   "advapi32.dll", "ole32.dll",  "oleaut32.dll"};
    const QStringList &imports = m_executables.at(architecture).imports;
    QVERIFY(!imports.isEmpty());
    for (const QString &dll : imports)
        QVERIFY2(knownDlls.contains(dll.toLower()),
                 qPrintable(dll + QStringLiteral(" is not a DLL Windows always loads from the system folder")));
    QVERIFY(imports.contains(QStringLiteral("USER32.dll"), Qt::CaseInsensitive));
}

void TestExecutables::iconGroup_data()
{
    executables();
}

void TestExecutables::iconGroup()
{
    const Resource *group = find(RtGroupIcon, Id{-1, QStringLiteral("MAINICON")});
    QVERIFY(group);
    const QByteArray &data = group->data;
    QVERIFY(data.size() >= 6);
    QCOMPARE(u16(data, 0), 0);
    QCOMPARE(u16(data, 2), 1);
    QCOMPARE(u16(data, 4), 6);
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
            const qsizetype maskStride = ((size + 31) / 32) * 4;
            QCOMPARE(bmp.size(), 40 + size * size * 4 + maskStride * size);
            // The alpha channel is used: the corners are clear, the centre is not.
            const auto alpha = [&](int x, int y) { return quint8(bmp[40 + ((size - 1 - y) * size + x) * 4 + 3]); };
            QVERIFY(alpha(size / 2, size / 2) == 255);
            QVERIFY(size <= 16 || alpha(0, 0) == 0);
        }
    }
}

void TestExecutables::manifest_data()
{
    executables();
}

void TestExecutables::manifest()
{
    const Resource *manifest = find(RtManifest, Id{1, {}});
    QVERIFY(manifest);

    std::map<QString, QXmlStreamAttributes> elements;
    std::map<QString, QString> namespaces;
    QXmlStreamReader xml(manifest->data);
    QString encoding;
    QStringList supportedOS;
    std::map<QString, QString> texts;
    bool inDependency = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartDocument()) {
            encoding = xml.documentEncoding().toString();
        } else if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("dependentAssembly"))
                inDependency = true;
            const QString key = inDependency && name == QLatin1String("assemblyIdentity") ? QStringLiteral("dependency") : name;
            if (name == QLatin1String("supportedOS"))
                supportedOS.append(xml.attributes().value("Id").toString());
            elements[key] = xml.attributes();
            namespaces[key] = xml.namespaceUri().toString();
            if (name == QLatin1String("dpiAware") || name == QLatin1String("dpiAwareness"))
                texts[key] = xml.readElementText().trimmed();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("dependentAssembly")) {
            inDependency = false;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    QCOMPARE(namespaces["assembly"], QStringLiteral("urn:schemas-microsoft-com:asm.v1"));
    QCOMPARE(elements["assembly"].value("manifestVersion"), QStringLiteral("1.0"));
    QCOMPARE(encoding.toUpper(), QStringLiteral("UTF-8"));

    const QXmlStreamAttributes own = elements["assemblyIdentity"];
    QCOMPARE(own.value("version"), QStringLiteral("1.0.0.0"));
    QCOMPARE(own.value("processorArchitecture"), QStringLiteral("*"));
    QCOMPARE(own.value("type"), QStringLiteral("win32"));
    QVERIFY(!own.value("name").isEmpty());
    QVERIFY(elements.count("description"));

    const QXmlStreamAttributes controls = elements["dependency"];
    QCOMPARE(controls.value("name"), QStringLiteral("Microsoft.Windows.Common-Controls"));
    QCOMPARE(controls.value("version"), QStringLiteral("6.0.0.0"));
    QCOMPARE(controls.value("type"), QStringLiteral("win32"));
    QCOMPARE(controls.value("processorArchitecture"), QStringLiteral("*"));
    QCOMPARE(controls.value("publicKeyToken"), QStringLiteral("6595b64144ccf1df"));
    QCOMPARE(controls.value("language"), QStringLiteral("*"));

    // Windows 7, 8, 8.1 and 10 (and 11, which shares 10's).
    QCOMPARE(supportedOS, (QStringList{QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
                                       QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
                                       QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),
                                       QStringLiteral("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}")}));
    QCOMPARE(namespaces["supportedOS"], QStringLiteral("urn:schemas-microsoft-com:compatibility.v1"));

    // Per-monitor (v2) aware where Windows has it (10, 1703 on); else aware of
    // the system's DPI, never per-monitor v1, which sends no WM_DPICHANGED to
    // the controls and has no GetDpiForWindow before 1607.
    QCOMPARE(texts["dpiAwareness"], QStringLiteral("PerMonitorV2, System"));
    QCOMPARE(texts["dpiAware"], QStringLiteral("true"));

    QVERIFY(elements.count("trustInfo"));
    // The version-3 schema, which knows requestedExecutionLevel.
    QCOMPARE(namespaces["trustInfo"], QStringLiteral("urn:schemas-microsoft-com:asm.v3"));
    QCOMPARE(namespaces["requestedExecutionLevel"], QStringLiteral("urn:schemas-microsoft-com:asm.v3"));
    const QXmlStreamAttributes level = elements["requestedExecutionLevel"];
    QCOMPARE(level.value("level"), QStringLiteral("asInvoker"));
    QCOMPARE(level.value("uiAccess"), QStringLiteral("false"));
}

void TestExecutables::version_data()
{
    executables();
}

// What Explorer's properties and Task Manager show of the program.
void TestExecutables::version()
{
    const Resource *resource = find(RtVersion, Id{1, {}});
    QVERIFY(resource);
    VersionInfo info;
    QVERIFY(readVersionBlock(resource->data, 0, resource->data.size(), 0, info));
    QCOMPARE(info.fileVersion, QStringLiteral(RIMO_VERSION ".0"));
    QCOMPARE(info.strings["FileDescription"], QStringLiteral("Гра Рімо"));
    QCOMPARE(info.strings["ProductName"], QStringLiteral("Гра Рімо"));
    QCOMPARE(info.strings["FileVersion"], QStringLiteral(RIMO_VERSION));
    QCOMPARE(info.strings["ProductVersion"], QStringLiteral(RIMO_VERSION));
    QCOMPARE(info.strings["OriginalFilename"], QStringLiteral("rimo.exe"));
    QVERIFY(!info.strings["CompanyName"].isEmpty());
}

QTEST_GUILESS_MAIN(TestExecutables)
#include "tst_executables.moc"

#pragma once

// Lets QFETCH and QCOMPARE work on std::string and print it readably on failure.

#include <QMetaType>
#include <QTest>

#include <string>

Q_DECLARE_METATYPE(std::string)

namespace QTest {
template<>
inline char *toString(const std::string &text)
{
    return QTest::toPrettyUnicode(QString::fromStdString(text));
}
} // namespace QTest

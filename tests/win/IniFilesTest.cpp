/*
 * Checks TIniFile against real files, comparing both what the reads return and the exact bytes
 * left on disk. The fixture gives each test a temporary folder and a path inside it, but creates
 * no file. One test starts from nothing, one from a hand-written file, and one with a folder in
 * the file's place.
 */
#include "platform/win/IniFiles.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class IniFile : public ::testing::Test
{
protected:
    // A file that cannot be opened also gives an empty array, so it looks the same as an empty
    // file.
    QByteArray contents() const
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QByteArray &data) const
    {
        // Closing on destruction flushes the data, so it is on disk before a test opens the file
        // through TIniFile.
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QTemporaryDir folder;
    // Initialised from folder, which must therefore stay declared before it. The Version subfolder
    // does not exist yet.
    QString fileName = folder.filePath(QStringLiteral("Version/textos.ini"));
};

} // namespace

TEST_F(IniFile, WritingCreatesTheFileAndItsFolderAndReadsBack)
{
    TIniFile ini(fileName);
    EXPECT_EQ(ini.ReadString(QStringLiteral("AYUDAS"), QStringLiteral("OZ"), QStringLiteral("ninguna")), QStringLiteral("ninguna"));
    // Reading a missing file gives the default and must not create the file.
    EXPECT_FALSE(QFile::exists(fileName));
    ini.WriteString(QStringLiteral("GRILLA"), QStringLiteral("ColorFoco"), QStringLiteral("16711680"));
    ini.WriteString(QStringLiteral("GRILLA"), QStringLiteral("ColorFilaA"), QStringLiteral("16777215"));
    ini.WriteString(QStringLiteral("AYUDAS"), QStringLiteral("OZ"), QStringLiteral("Nómina.hlp"));
    // Names match without regard to case: this replaces 16711680 with 255, while the entry keeps
    // its first spelling and its place.
    ini.WriteString(QStringLiteral("grilla"), QStringLiteral("COLORFOCO"), QStringLiteral("255"));
    // Lines end in CRLF, a blank line separates new sections, and ó is the single byte F3, not
    // UTF-8.
    EXPECT_EQ(contents(), QByteArray("[GRILLA]\r\nColorFoco=255\r\nColorFilaA=16777215\r\n\r\n[AYUDAS]\r\nOZ=N\xF3mina.hlp\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ayudas"), QStringLiteral("oz"), QString()), QStringLiteral("Nómina.hlp"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"GRILLA", "AYUDAS"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Grilla")), QStringList({"ColorFoco", "ColorFilaA"}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("ayudas")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("GRILLA"), QStringLiteral("colorfilaa")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("AYUDAS"), QStringLiteral("ColorFoco")));
}

TEST_F(IniFile, ReadingFollowsTheFileAsWrittenByHand)
{
    // write() creates no folders, so Version has to be there first.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // Blanks around a key or value are dropped, quotes protect inner blanks, and a line without an
    // equals sign is no key.
    write("; ayudas de los modulos\n[AYUDAS]\n  OZ = ozuzuve.hlp  \nRE=\"  con blancos \"\nsin igual\n[Vacia]\n");
    TIniFile ini(fileName);
    struct Case
    {
        const char *section;
        const char *key;
        const char *expected;
    };
    const Case cases[] = {
        {"AYUDAS", "OZ", "ozuzuve.hlp"},
        {"AYUDAS", "RE", "  con blancos "},
        {"AYUDAS", "sin igual", "-"},
        {"Vacia", "OZ", "-"},
        {"OTRA", "OZ", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("-")), QString::fromUtf8(c.expected));
    }
    ini.WriteString(QStringLiteral("Vacia"), QStringLiteral("Nueva"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("AYUDAS"), QStringLiteral("ZZ"), QStringLiteral("2"));
    // The comment and the other lines stay; new keys join their section.
    EXPECT_EQ(contents(), QByteArray("; ayudas de los modulos\r\n[AYUDAS]\r\n  OZ = ozuzuve.hlp  \r\nRE=\"  con blancos \"\r\nsin igual\r\nZZ=2\r\n[Vacia]\r\nNueva=1\r\n"));
}

TEST_F(IniFile, AFileThatCannotBeReadIsReportedNamingIt)
{
    QDir().mkpath(fileName); // a folder where the file should be
    TIniFile ini(fileName);
    try {
        ini.ReadString(QStringLiteral("AYUDAS"), QStringLiteral("OZ"), QString());
        FAIL() << "no exception";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.message().contains(fileName)) << error.what();
    }
    // Writing must fail as well, not replace what is there.
    EXPECT_THROW(ini.WriteString(QStringLiteral("AYUDAS"), QStringLiteral("OZ"), QString()), Exception);
}

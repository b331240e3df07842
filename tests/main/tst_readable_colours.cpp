// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Text on the window's fixed colours under the user's colour scheme: readable
// at WCAG AA under a dark scheme, and the window pixel for pixel as the scheme
// draws it wherever the scheme's own colours already read.
#include "programtest.h"

#include "Unit1.h"
#include "Unit2.h"
#include "platform/access/contrast.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

using namespace programtest;

namespace {

const QDate Today(2007, 2, 28);

// qt6ct's colour scheme file: the colours of each group in the order of QPalette::ColorRole.
QPalette SchemePalette(const QString& path)
{
    QSettings scheme(path, QSettings::IniFormat);
    QPalette palette;
    const QList<QPair<QPalette::ColorGroup, QString>> groups{{QPalette::Active, QStringLiteral("active_colors")},
                                                             {QPalette::Inactive, QStringLiteral("inactive_colors")},
                                                             {QPalette::Disabled, QStringLiteral("disabled_colors")}};
    for (const auto& [group, key] : groups) {
        const QStringList colours = scheme.value(QStringLiteral("ColorScheme/") + key).toStringList();
        for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
            palette.setColor(group, QPalette::ColorRole(role), QColor(colours[role]));
    }
    return palette;
}

struct Text {
    QWidget* widget;
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};

// Every text of the two windows that stands on a colour of the program's own.
QList<Text> Texts()
{
    QList<Text> texts;
    for (QLabel* label : Main->findChildren<QLabel*>())
        texts.append({label, QPalette::WindowText, QPalette::Window});
    texts.append({Main->Edit1, QPalette::Text, QPalette::Base});
    for (QLabel* label : AboutBox->findChildren<QLabel*>()) {
        if (label != AboutBox->ProgramIcon)
            texts.append({label, QPalette::WindowText, QPalette::Window});
    }
    return texts;
}

QImage Shot(QWidget* window)
{
    return window->grab().toImage();
}

} // namespace

class TestReadableColours : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void contrastRatio_data();
    void contrastRatio();
    void readableTextColour_data();
    void readableTextColour();
    void underScheme_data();
    void underScheme();

private:
    QPalette m_default;
};

void TestReadableColours::initTestCase()
{
    QuietOffscreenNotes();
    m_default = QApplication::palette();
}

void TestReadableColours::cleanup()
{
    StopProgram();
}

void TestReadableColours::contrastRatio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");

    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x12, 0x60, 0x8a) << QColor(0x12, 0x60, 0x8a) << 1.0;
    QTest::newRow("white on aqua") << QColor(Qt::white) << QColor(0, 255, 255) << 1.25;
    QTest::newRow("aqua on white, either order") << QColor(0, 255, 255) << QColor(Qt::white) << 1.25;
    QTest::newRow("black on aqua") << QColor(Qt::black) << QColor(0, 255, 255) << 16.75;
    QTest::newRow("white on darker's light grey") << QColor(Qt::white) << QColor(0x97, 0x97, 0x97) << 2.92;
    QTest::newRow("grey 118 on white, just under AA") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
}

void TestReadableColours::contrastRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);

    QCOMPARE(qRound(platform::ContrastRatio(a, b) * 100) / 100.0, ratio);
}

void TestReadableColours::readableTextColour_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("shown");

    const QColor aqua(0, 255, 255);
    QTest::newRow("black on aqua stays") << QColor(Qt::black) << aqua << QColor(Qt::black);
    QTest::newRow("dark blue on aqua stays") << QColor(0, 0, 128) << aqua << QColor(0, 0, 128);
    QTest::newRow("white on aqua turns black") << QColor(Qt::white) << aqua << QColor(Qt::black);
    QTest::newRow("white on light grey turns black")
        << QColor(Qt::white) << QColor(0x97, 0x97, 0x97) << QColor(Qt::black);
    QTest::newRow("grey 119 on white turns black") << QColor(119, 119, 119) << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("grey 118 on white stays") << QColor(118, 118, 118) << QColor(Qt::white) << QColor(118, 118, 118);
    QTest::newRow("white on dark grey stays") << QColor(Qt::white) << QColor(0x3d, 0x3d, 0x3d) << QColor(Qt::white);
    QTest::newRow("dark grey on black turns white")
        << QColor(0x40, 0x40, 0x40) << QColor(Qt::black) << QColor(Qt::white);
}

void TestReadableColours::readableTextColour()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(QColor, shown);

    QCOMPARE(platform::ReadableTextColour(text, background), shown);
}

void TestReadableColours::underScheme_data()
{
    QTest::addColumn<QString>("scheme"); // a qt6ct colour scheme; empty: the default palette
    QTest::addColumn<bool>("recoloured"); // some text was not readable in the scheme's colour

    QTest::newRow("default") << QString() << false;
    QTest::newRow("darker") << "/usr/share/qt6ct/colors/darker.conf" << true;
    QTest::newRow("waves, grey text") << "/usr/share/qt6ct/colors/waves.conf" << true;
    QTest::newRow("airy, light") << "/usr/share/qt6ct/colors/airy.conf" << false;
}

void TestReadableColours::underScheme()
{
    QFETCH(QString, scheme);
    QFETCH(bool, recoloured);

    if (!scheme.isEmpty() && !QFile::exists(scheme))
        QFAIL(qPrintable(scheme + QStringLiteral(" is missing: install qt6ct (scripts/deps)")));
    const QPalette palette = scheme.isEmpty() ? m_default : SchemePalette(scheme);
    QApplication::setPalette(palette);
    QVERIFY(StartProgram(Today));
    Type(QStringLiteral("03/11/2000"));
    ClickCalcola();
    QCOMPARE(Main->Label6->text(), QStringLiteral("Hai anni 6 e 117 giorni"));
    Main->Edit1->deselect(); // a selection is drawn in the scheme's own pair, as in every program

    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const Text& text : Texts()) {
            const QPalette& shown = text.widget->palette();
            const QColor ink = shown.color(group, text.text);
            const QString what = text.widget->objectName() + QLatin1Char(' ') + ink.name() + QStringLiteral(" on ")
                                 + shown.color(group, text.background).name();
            QVERIFY2(platform::ContrastRatio(ink, shown.color(group, text.background)) >= platform::ReadableContrast,
                     qPrintable(what));
            const QColor own = palette.color(group, text.text);
            if (platform::ContrastRatio(own, shown.color(group, text.background)) >= platform::ReadableContrast)
                QVERIFY2(ink == own, qPrintable(what + QStringLiteral(": the scheme's own colour reads")));
        }
    }

    // The same windows with every text back in the scheme's colour: no pixel
    // may differ unless some text was unreadable.
    AboutBox->show();
    const QImage main = Shot(Main);
    const QImage about = Shot(AboutBox);
    for (const Text& text : Texts()) {
        QPalette own = text.widget->palette();
        own.setColor(QPalette::Active, text.text, palette.color(QPalette::Active, text.text));
        own.setColor(QPalette::Inactive, text.text, palette.color(QPalette::Inactive, text.text));
        text.widget->setPalette(own);
    }
    QCOMPARE(Shot(Main) != main || Shot(AboutBox) != about, recoloured);
    AboutBox->hide();
}

PROGRAMTEST_MAIN(TestReadableColours)
#include "tst_readable_colours.moc"

// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Text on the window's fixed colours under the user's colour scheme: readable
// at WCAG AA under a dark scheme, and the window pixel for pixel as the scheme
// draws it wherever the scheme's own colours already read.
#include "programfixture.h"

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

    void underScheme_data();
    void underScheme();

private:
    QPalette m_default;
    ProgramFixture m_program;
};

void TestReadableColours::initTestCase()
{
    QuietOffscreenNotes();
    m_default = QApplication::palette();
}

void TestReadableColours::cleanup()
{
    m_program.Stop();
}

void TestReadableColours::underScheme_data()
{
    QTest::addColumn<QString>("scheme"); // a qt6ct colour scheme; empty: the default palette
    QTest::addColumn<bool>("recoloured"); // some text was not readable in the scheme's colour
    // Taken while the program runs, which started under another: darker's for the default, the default's for
    // darker's.
    QTest::addColumn<bool>("whileRunning");

    const QString darker = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
    QTest::newRow("default") << QString() << false << false;
    QTest::newRow("darker") << darker << true << false;
    QTest::newRow("waves, grey text") << "/usr/share/qt6ct/colors/waves.conf" << true << false;
    QTest::newRow("airy, light") << "/usr/share/qt6ct/colors/airy.conf" << false << false;
    QTest::newRow("darker, while running") << darker << true << true;
    QTest::newRow("default, while running") << QString() << false << true;
}

void TestReadableColours::underScheme()
{
    QFETCH(QString, scheme);
    QFETCH(bool, recoloured);
    QFETCH(bool, whileRunning);

    const QString darker = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
    for (const QString& file : {scheme, darker}) {
        if (!file.isEmpty() && !QFile::exists(file))
            QFAIL(qPrintable(file + QStringLiteral(" is missing: install qt6ct (scripts/deps)")));
    }
    const QPalette palette = scheme.isEmpty() ? m_default : SchemePalette(scheme);
    QApplication::setPalette(whileRunning ? (scheme.isEmpty() ? SchemePalette(darker) : m_default) : palette);
    QVERIFY(m_program.Start(Today));
    Type(QStringLiteral("03/11/2000"));
    ClickCalcola();
    QCOMPARE(Main->Label6->text(), AgeLine(6, 117));
    if (whileRunning) {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents(); // the windows' colours are set anew once the change is through
    }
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

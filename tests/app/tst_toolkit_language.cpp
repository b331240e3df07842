// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The texts that Qt draws itself follow the user's language; the program's
// own, its message boxes' titles and buttons included, never change. Built
// once for each language in the test list.
#include "programfixture.h"

#include "Unit1.h"
#include "platform/runtime/apptitle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStyleHints>
#include <QTest>

#include <memory>

using namespace programtest;

namespace {

const QDate Today(2007, 2, 28);

#if defined(VORLENTA_LANGUAGE_IT)
const QStringList ContextMenu{"Ann&ulla", "&Rifai", "&Taglia", "&Copia", "&Incolla", "Elimina", "Seleziona tutto"};
#elif defined(VORLENTA_LANGUAGE_AR)
const QStringList ContextMenu{"&تراجع", "أ&عد", "&قصّ", "ا&نسخ", "أل&صق", "احذف", "حدّد الكلّ"};
#else
const QStringList ContextMenu{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
#endif

} // namespace

class TestToolkitLanguage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void entryContextMenu();
    void layoutStaysLeftToRight();
    void boxesKeepTheirTexts();

private:
    ProgramFixture m_program;
};

void TestToolkitLanguage::initTestCase()
{
    QVERIFY(m_program.Start(Today));
}

void TestToolkitLanguage::entryContextMenu()
{
    const std::unique_ptr<QMenu> menu(Main->Edit1->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Where the platform asks for right-to-left extensions (Windows, in a right-to-left language), Qt adds
        // its submenu of Unicode control characters after the commands: the platform's, not an edit command.
        if (action->isSeparator() || (action->menu() && QGuiApplication::styleHints()->useRtlExtensions()))
            continue;
        texts << action->text().section(QLatin1Char('\t'), 0, 0); // the shortcut is not a word
    }
    QCOMPARE(texts, ContextMenu);
}

void TestToolkitLanguage::layoutStaysLeftToRight()
{
    // As the program's own platform did: texts translated, the window never mirrored.
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(Main->layoutDirection(), Qt::LeftToRight);
}

void TestToolkitLanguage::boxesKeepTheirTexts()
{
    m_program.ForgetBoxes();
    Type(QString());
    m_program.Boxes().Plan(QStringLiteral("OK"));
    ClickCalcola();
    Type(QStringLiteral("1/1/2000"));
    m_program.Boxes().Plan(QStringLiteral("OK"));
    ClickCalcola();
    m_program.Boxes().Plan(QStringLiteral("&No"));
    Main->close();
    QVERIFY(m_program.Boxes().WaitForSeen(3));
    QVERIFY(!m_program.Boxes().GaveUp());
    QVERIFY(Main->isVisible());

    const QList<SeenBox>& seen = m_program.Boxes().Seen();
    QCOMPARE(seen[0].title, platform::ApplicationTitle());
    QCOMPARE(seen[0].buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen[1].title, Shown(programtexts::ErrorTitle));
    QCOMPARE(seen[1].text, ErrorBoxText());
    QCOMPARE(seen[1].buttons, QStringList{QStringLiteral("OK")});
    const QString confirm = ConfirmBoxDifference(seen[2]);
    QVERIFY2(confirm.isEmpty(), qPrintable(confirm));
}

PROGRAMTEST_MAIN(TestToolkitLanguage)
#include "tst_toolkit_language.moc"

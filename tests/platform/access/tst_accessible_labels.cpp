// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// What assistive technology reads from the result labels and the entry, in
// process: their names are the headings beside them, their text what they
// show, and each is labelled by its heading.
#include "programfixture.h"

#include "Unit1.h"
#include "Unit2.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QtTest>

#include <utility>

using programtest::AgeLine;
using programtest::Shown;

// The tests share one running program and depend on their order, which is the order of the slots
// here. names() needs the results still empty; resultsAreReadAsText() then calculates for
// 03/11/2000, and textRanges() and charactersWhereDrawn() read what it left in the labels.
// focusTellsTheResultsShown() empties the labels at its end, so a test that needs a result must
// stand before it or calculate its own.
class TestAccessibleLabels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void names_data();
    void names();
    void resultsAreReadAsText();
    void textRanges_data();
    void textRanges();
    void labelledByHeading_data();
    void labelledByHeading();
    void charactersWhereDrawn_data();
    void charactersWhereDrawn();
    void entryReadAsOneLine();
    void buttonReadAsQtReadsOne();
    void focusTellsTheResultsShown();
    void aboutBoxIsAMessageBox();

private:
    static QAccessibleInterface* Accessible(const char* name);
    programtest::ProgramFixture m_program;
};

// Gives null for a name that Main has no widget for. Qt keeps the interface and hands out the same
// one for a widget each time, so callers may compare the pointers and must not delete them.
QAccessibleInterface* TestAccessibleLabels::Accessible(const char* name)
{
    QWidget* widget = Main->findChild<QWidget*>(QLatin1String(name));
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

void TestAccessibleLabels::initTestCase()
{
    QVERIFY(m_program.Start(QDate(2007, 2, 28)));
    // The entry starts with the fixed today, written day first.
    QCOMPARE(Main->Edit1->text(), QStringLiteral("28/02/2007"));
}

void TestAccessibleLabels::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<int>("role");

    // No value shown yet. On Windows a value is named by its heading and itself, and so nothing yet; elsewhere by
    // its heading.
#ifdef VORLENTA_VALUE_NAMED_WITH_IT
    const bool headingAlone = false;
#else
    // This decides only what an empty value is called: its heading here, nothing at all in the
    // other case. The entry and the heading row expect the same name either way.
    const bool headingAlone = true;
#endif
    // clang-format off
    const auto unshown = [headingAlone](std::string_view heading) { return headingAlone ? Shown(heading) : QString(); };
    QTest::newRow("age line") << "Label6" << unshown(programtexts::AgeLineHeading) << int(QAccessible::StaticText);
    QTest::newRow("days") << "Label5" << unshown(programtexts::DaysHeading) << int(QAccessible::StaticText);
    QTest::newRow("hours") << "Label4" << unshown(programtexts::HoursHeading) << int(QAccessible::StaticText);
    QTest::newRow("entry") << "Edit1" << Shown(programtexts::EntryHeading) << int(QAccessible::EditableText);
    // clang-format on
    // A heading keeps Qt's own reading: its caption is its name.
    // clang-format off
    QTest::newRow("heading") << "Label1" << Shown(programtexts::DaysHeading) << int(QAccessible::StaticText);
    // clang-format on
}

void TestAccessibleLabels::names()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(int, role);

    // The bytes from toLatin1() live until the end of this statement, which is long enough because
    // Accessible() has finished its search by then.
    QAccessibleInterface* accessible = Accessible(name.toLatin1().constData());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    QCOMPARE(int(accessible->role()), role);
}

void TestAccessibleLabels::resultsAreReadAsText()
{
    for (const char* name : {"Label4", "Label5", "Label6"}) {
        QAccessibleTextInterface* text = Accessible(name)->textInterface();
        QVERIFY2(text, name);
        QCOMPARE(text->characterCount(), 0); // empty boxes at start
    }

    programtest::Type(QStringLiteral("03/11/2000"));
    programtest::ClickCalcola();

    // From 03/11/2000 to 28/02/2007 there are six years, 2191 days with the leap day of 2004, and
    // 117 days more: 2308 days, or 2308 * 24 = 55392 hours.
    const QList<QPair<const char*, QString>> shown{
        {"Label4", QStringLiteral("55392")}, {"Label5", QStringLiteral("2308")}, {"Label6", AgeLine(6, 117)}};
    for (const auto& [name, value] : shown) {
        QAccessibleInterface* accessible = Accessible(name);
        QAccessibleTextInterface* text = accessible->textInterface();
        QCOMPARE(text->text(0, text->characterCount()), value);
        QCOMPARE(accessible->text(QAccessible::Value), value);
        QVERIFY2(accessible->state().readOnly, name);
        QCOMPARE(text->selectionCount(), 0);
    }
    // The entry has been Qt's own editable text all along.
    QCOMPARE(Accessible("Edit1")->textInterface()->text(0, 10), QStringLiteral("03/11/2000"));
}

void TestAccessibleLabels::textRanges_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");

    // Label6 shows the age line of 6 years and 117 days.
    const QString line = AgeLine(6, 117);
    // The offsets are taken from the line itself, so the rows hold whatever its wording, as long
    // as it has blanks and the number 117 in it.
    const int firstBlank = int(line.indexOf(QLatin1Char(' ')));
    const int days = int(line.indexOf(QLatin1String("117")));
    // One past the last blank, where the last word begins.
    const int lastWord = int(line.lastIndexOf(QLatin1Char(' '))) + 1;
    const int size = int(line.size());
    QTest::newRow("first word") << 0 << firstBlank << line.left(firstBlank);
    // The end is exclusive: days to days + 3 are the three digits.
    QTest::newRow("middle") << days << days + 3 << "117";
    QTest::newRow("to the end, AT-SPI's -1") << lastWord << -1 << line.mid(lastWord);
    // An end beyond the text is cut back to its length, so this gives the same word as -1 does.
    QTest::newRow("past the end") << lastWord << size + 75 << line.mid(lastWord);
    QTest::newRow("empty range") << 5 << 5 << "";
    QTest::newRow("reversed") << 5 << 2 << "";
    // Only as an end does -1 have a meaning; as a start it gives nothing, and is not moved up to
    // 0.
    QTest::newRow("negative start") << -1 << 3 << "";
    QTest::newRow("start past the end") << size + 1 << size + 7 << "";
}

void TestAccessibleLabels::textRanges()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);

    // The ranges were worked out for this line, so a label that shows another one is reported here
    // and not as a wrong range.
    QCOMPARE(Main->Label6->text(), AgeLine(6, 117));
    QCOMPARE(Accessible("Label6")->textInterface()->text(start, end), expected);
}

void TestAccessibleLabels::labelledByHeading_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("heading");

    // clang-format off
    QTest::newRow("age line") << "Label6" << "Label7";
    // The numbers of the labels give no hint of the pairs: Label1 heads Label5, while Label3 heads
    // Label4.
    QTest::newRow("days") << "Label5" << "Label1";
    QTest::newRow("hours") << "Label4" << "Label3";
    QTest::newRow("entry") << "Edit1" << "Label2";
    // clang-format on
}

void TestAccessibleLabels::labelledByHeading()
{
    QFETCH(QString, shown);
    QFETCH(QString, heading);

    QAccessibleInterface* value = Accessible(shown.toLatin1().constData());
    QAccessibleInterface* label = Accessible(heading.toLatin1().constData());
    QVERIFY(value && label);
    // The relation is asked for from both ends, since a screen reader may start at the value or at
    // the heading. Exactly one partner is expected each time, so a second heading tied to the same
    // value would fail too.
    const auto labelledBy = value->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first, label);
    const auto labelFor = label->relations(QAccessible::Labelled);
    QCOMPARE(labelFor.size(), 1);
    QCOMPARE(labelFor.first().first, value);
}

void TestAccessibleLabels::charactersWhereDrawn_data()
{
    QTest::addColumn<QString>("name");

    // clang-format off
    QTest::newRow("age line") << "Label6";
    QTest::newRow("days") << "Label5";
    QTest::newRow("hours") << "Label4";
    // clang-format on
}

// A screen reader's review of the screen finds the text by these places.
void TestAccessibleLabels::charactersWhereDrawn()
{
    QFETCH(QString, name);

    auto* label = Main->findChild<QLabel*>(name);
    QAccessibleTextInterface* text = Accessible(name.toLatin1().constData())->textInterface();
    const QString shown = label->text();
    // With no text the loop below would run zero times and check no character.
    QVERIFY(!shown.isEmpty());
    // Character rectangles are in screen coordinates, so the label's own rectangle is moved there
    // before the two are compared.
    const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
    QRect line;
    for (int offset = 0; offset < shown.size(); ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(onScreen.contains(character), qPrintable(QString::number(offset)));
        // QRect::right() is the last pixel inside, left + width - 1: a character at 10 that is 7
        // wide ends at 16, and the next must begin at 17, with neither gap nor overlap.
        if (offset > 0) // left to right, each where the last ends
            QCOMPARE(character.left(), line.right() + 1);
        // The way back: the point in the middle of a character must lead to its offset again.
        QCOMPARE(text->offsetAtPoint(character.center()), offset);
        line = line.united(character);
    }
    // The whole text, centred as the label draws it.
    QCOMPARE(line.width(), QFontMetrics(label->font()).horizontalAdvance(shown));
    // One pixel is allowed because an odd remainder cannot be halved evenly and QRect::center()
    // rounds as well.
    QVERIFY(qAbs(line.center().x() - onScreen.center().x()) <= 1);
    QVERIFY(qAbs(line.center().y() - onScreen.center().y()) <= 1);
    // The offset just past the last character has no place of its own, and neither has a negative
    // one.
    QCOMPARE(text->characterRect(shown.size()), QRect());
    QCOMPARE(text->characterRect(-1), QRect());
    QCOMPARE(text->offsetAtPoint(onScreen.topLeft() - QPoint(1, 1)), -1);
}

// A screen reader reads the entry's line by its text-attribute runs: one run, the whole text.
void TestAccessibleLabels::entryReadAsOneLine()
{
    QAccessibleInterface* accessible = Accessible("Edit1");
    QAccessibleTextInterface* text = accessible->textInterface();
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(text && editable);
    // The text is set through the accessible interface itself, which tests that way of editing and
    // makes the ten characters below independent of what earlier tests typed.
    editable->replaceText(0, text->characterCount(), QStringLiteral("28/02/2007"));
    QCOMPARE(Main->Edit1->text(), QStringLiteral("28/02/2007"));
    // Selecting the whole text also puts the cursor at its end, which is why position 10 is
    // expected further down.
    Main->Edit1->selectAll();

    QCOMPARE(text->characterCount(), 10);
    // The first, a middle and the last offset must all report the same run, 0 to 10, and no
    // attributes, though the text is selected. Both ends start at -1 so that a call which leaves
    // them unset cannot pass.
    for (int offset : {0, 5, 9}) {
        int start = -1;
        int end = -1;
        QCOMPARE(text->attributes(offset, &start, &end), QString());
        QCOMPARE(std::pair(start, end), std::pair(0, 10));
    }
    int start = -1;
    int end = -1;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(text->text(start, end), QStringLiteral("28/02/2007"));
    QCOMPARE(text->cursorPosition(), 10);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("28/02/2007"));
    QVERIFY(accessible->state().editable);
    QVERIFY(accessible->state().selectableText);

    const QRect onScreen(Main->Edit1->mapToGlobal(QPoint(0, 0)), Main->Edit1->size());
    QRect last;
    for (int offset = 0; offset < 10; ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(onScreen.contains(character), qPrintable(QString::number(offset)));
        if (offset > 0)
            QCOMPARE(character.left(), last.right() + 1);
        QCOMPARE(text->offsetAtPoint(character.center()), offset);
        last = character;
    }

    // The insertion comes first, while 10 is still the end: 28/02/2007 becomes 28/02/2007! and
    // then loses its first three characters, 28/, which leaves 02/2007! in the entry.
    editable->insertText(10, QStringLiteral("!"));
    editable->deleteText(0, 3);
    QCOMPARE(Main->Edit1->text(), QStringLiteral("02/2007!"));
    text->setSelection(0, 0, 2);
    QCOMPARE(Main->Edit1->selectedText(), QStringLiteral("02"));
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
}

// Calcola is read as Qt reads any push button, its description aside.
void TestAccessibleLabels::buttonReadAsQtReadsOne()
{
    QAccessibleInterface* accessible = Accessible("Button1");
    // A plain QPushButton given the same caption, shortcut and default state is the measure, so
    // the test follows whatever the Qt in use reports instead of fixed strings.
    QPushButton plain(Main->Button1->text());
    plain.setShortcut(Main->Button1->shortcut());
    plain.setDefault(Main->Button1->isDefault()); // an auto-default button is the default while it has the focus
    QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(&plain);
    QVERIFY(accessible && qts);
    QCOMPARE(accessible->role(), qts->role());
    // The description is left out on purpose: Button1 tells the results there, which a plain
    // button knows nothing of.
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Accelerator, QAccessible::Help})
        QCOMPARE(accessible->text(kind), qts->text(kind));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Calcola"));
    QCOMPARE(accessible->state().pressed, qts->state().pressed);
    QCOMPARE(accessible->state().defaultButton, qts->state().defaultButton);
    QCOMPARE(accessible->state().focusable, qts->state().focusable);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions && qts->actionInterface());
    QCOMPARE(actions->actionNames(), qts->actionInterface()->actionNames());
    const QString press = QAccessibleActionInterface::pressAction();
    QCOMPARE(actions->keyBindingsForAction(press), qts->actionInterface()->keyBindingsForAction(press));
    // The window that runs Calcola is what it controls.
    QObject::connect(&plain, &QPushButton::clicked, Main, [] {});
    // The empty handler is there for its context object: with Main as the receiver, plain gets the
    // same relation to the window as Button1, and the two lists can be equal. It is not meant to
    // run.
    QCOMPARE(accessible->relations(), qts->relations());
}

// Where the focus is, the description tells the results as the labels show them, each after its heading.
void TestAccessibleLabels::focusTellsTheResultsShown()
{
    const QString hint = Main->Edit1->toolTip();
    // An empty hint would make the expected text begin with a bare separator, and the last check
    // could not tell the hint from no description.
    QVERIFY(!hint.isEmpty());
    Main->Edit1->setText(QStringLiteral("03/11/2000"));
    QTest::mouseClick(Main->Button1, Qt::LeftButton);
    const QString ageLine = Shown(programtexts::AgeLineHeading) + QLatin1Char(' ');
    const QString days = Shown(programtexts::DaysHeading) + QLatin1Char(' ');
    const QString hours = Shown(programtexts::HoursHeading) + QLatin1Char(' ');
    // Age line, days, hours, joined by a full stop and a blank, with none after the last.
    const QString results = ageLine + AgeLine(6, 117) + QStringLiteral(". ") + days + QStringLiteral("2308. ") + hours
                            + QStringLiteral("55392");
    // The entry puts its own tool tip before the results, while the button has the results alone.
    QCOMPARE(Accessible("Edit1")->text(QAccessible::Description), hint + QStringLiteral(". ") + results);
    QCOMPARE(Accessible("Button1")->text(QAccessible::Description), results);

    Main->Edit1->setText(QStringLiteral("01/02/2007"));
    QTest::mouseClick(Main->Button1, Qt::LeftButton);
    const QString notYetAYear = ageLine + Shown(programtexts::NotYetAYear);
    // From 01/02/2007 to 28/02/2007 there are 27 days, 27 * 24 = 648 hours, and no whole year, so
    // the age line holds its fixed text. Nothing of the first calculation may remain.
    QCOMPARE(Accessible("Button1")->text(QAccessible::Description),
             notYetAYear + QStringLiteral(". ") + days + QStringLiteral("27. ") + hours + QStringLiteral("648"));

    // A value no longer shown is no longer told; with none shown, nothing but the widget's own description.
    Main->Label4->clear();
    // With hours and days both empty, their headings and separators must go as well, so that the
    // description ends with the age line.
    Main->Label5->clear();
    QCOMPARE(Accessible("Button1")->text(QAccessible::Description), notYetAYear);
    Main->Label6->clear();
    QCOMPARE(Accessible("Button1")->text(QAccessible::Description), QString());
    QCOMPARE(Accessible("Edit1")->text(QAccessible::Description), hint);
}

// Met as a message box, as Qt's own about box is, so that a screen reader reads all its texts: on AT-SPI also as
// its own text, line by line, for Orca 48, which leaves out the texts of fewer than three words.
void TestAccessibleLabels::aboutBoxIsAMessageBox()
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(AboutBox);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::AlertMessage);
    QCOMPARE(accessible->text(QAccessible::Name), Shown(programtexts::AboutTitle));
#ifdef VORLENTA_DIALOG_TEXT_FROM_CHILDREN
    QVERIFY(!accessible->textInterface());
#else
    QVERIFY(accessible->textInterface());
    const QStringList lines{Shown(programtexts::ProductName), Shown(programtexts::Version),
                            Shown(programtexts::AboutLabel2), AboutBox->Label1->text(), Shown(programtexts::Comments)};
    QCOMPARE(accessible->textInterface()->text(0, -1), lines.join(QLatin1Char('\n')));
    QCOMPARE(accessible->textInterface()->characterCount(), lines.join(QLatin1Char('\n')).size());
#endif
}

PROGRAMTEST_MAIN(TestAccessibleLabels)
#include "tst_accessible_labels.moc"

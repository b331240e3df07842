// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// What the accessibility bridge is told when the results, the status line and
// the entry change, in process. Run in a desktop with an accessibility bus
// (run_in_desktop.py): Qt hands out no such events where no bridge is active.
#include "programfixture.h"

#include "Unit1.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

using namespace programtest;

namespace {

const QDate Today(2007, 2, 28);

// One text update as the bridge would have been handed it.
struct Update {
    QString object;
    QString removed;
    QString inserted;
    bool operator==(const Update&) const = default;
};

QList<Update> Updates;

// A description told changed, with the description the bridge then reads.
struct Described {
    QString object;
    QString description;
    bool operator==(const Described&) const = default;
};

QList<Described> Descriptions;

void Record(QAccessibleEvent* event)
{
    if (!event->object())
        return;
    if (event->type() == QAccessible::DescriptionChanged)
        Descriptions.append(
            {event->object()->objectName(), event->accessibleInterface()->text(QAccessible::Description)});
    if (event->type() != QAccessible::TextUpdated)
        return;
    const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
    Updates.append({event->object()->objectName(), update->textRemoved(), update->textInserted()});
}

// Lists that differ show the updates that differ.
char* toString(const Update& update)
{
    return qstrdup(qPrintable(QStringLiteral("%1: -'%2' +'%3'").arg(update.object, update.removed, update.inserted)));
}

char* toString(const Described& described)
{
    return qstrdup(qPrintable(QStringLiteral("%1: '%2'").arg(described.object, described.description)));
}

} // namespace

class TestAccessibleEvents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void calculations_data();
    void calculations();
    void descriptionsTold_data();
    void descriptionsTold();
    void newDay();

private:
    ProgramFixture m_program;
    QAccessible::UpdateHandler m_bridge = nullptr;
};

void TestAccessibleEvents::initTestCase()
{
    QVERIFY(m_program.Start(Today));
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bridge: run in run_in_desktop.py", 20000);
    m_bridge = QAccessible::installUpdateHandler(Record);
}

void TestAccessibleEvents::cleanupTestCase()
{
    QAccessible::installUpdateHandler(m_bridge);
    m_program.Stop();
}

void TestAccessibleEvents::init()
{
    Updates.clear();
    Descriptions.clear();
}

void TestAccessibleEvents::calculations_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<Update>>("updates");

    const QString sixYears = AgeLine(6, 117);
    // In the order the handler writes: hours and days cleared, days, hours, then the age line.
    QTest::newRow("first") << "03/11/2000"
                           << QList<Update>{{"Label5", "", "2308"}, {"Label4", "", "55392"}, {"Label6", "", sixYears}};
    QTest::newRow("next replaces it") << "03/11/2006"
                                      << QList<Update>{{"Label4", "55392", ""},
                                                       {"Label5", "2308", ""},
                                                       {"Label5", "", "117"},
                                                       {"Label4", "", "2808"},
                                                       {"Label6", sixYears, Shown(programtexts::NotYetAYear)}};
    QTest::newRow("same again: the age line says nothing")
        << "03/11/2006"
        << QList<Update>{{"Label4", "2808", ""}, {"Label5", "117", ""}, {"Label5", "", "117"}, {"Label4", "", "2808"}};
}

void TestAccessibleEvents::calculations()
{
    QFETCH(QString, entry);
    QFETCH(QList<Update>, updates);

    Type(entry);
    Updates.clear();
    ClickCalcola();
    QCOMPARE(Updates, updates);
}

// The entry's and Calcola's descriptions, which tell the results (tst_accessible_labels), told changed for a screen
// reader that keeps what it read: each once the values are written, and only when changed. Runs on from the last
// calculation.
void TestAccessibleEvents::descriptionsTold_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<Described>>("told");

    const QString hint = Shown(programtexts::EntryHint) + QStringLiteral(". ");
    const QString ageLine = Shown(programtexts::AgeLineHeading) + QLatin1Char(' ') + AgeLine(6, 117);
    const QString results = ageLine + QStringLiteral(". ") + Shown(programtexts::DaysHeading)
                            + QStringLiteral(" 2308. ") + Shown(programtexts::HoursHeading) + QStringLiteral(" 55392");
    QTest::newRow("new results") << "03/11/2000" << QList<Described>{{"Button1", results}, {"Edit1", hint + results}};
    QTest::newRow("the same again: nothing") << "03/11/2000" << QList<Described>{};
    QTest::newRow("an error leaves the age line")
        << "1/1/2000" << QList<Described>{{"Button1", ageLine}, {"Edit1", hint + ageLine}};
}

void TestAccessibleEvents::descriptionsTold()
{
    QFETCH(QString, entry);
    QFETCH(QList<Described>, told);

    Type(entry);
    if (entry == QStringLiteral("1/1/2000"))
        m_program.Boxes().Plan(QStringLiteral("OK"));
    Descriptions.clear();
    ClickCalcola();
    QCoreApplication::processEvents(); // told once the handler has returned
    std::sort(Descriptions.begin(), Descriptions.end(),
              [](const Described& a, const Described& b) { return a.object < b.object; });
    QCOMPARE(Descriptions, told);
}

void TestAccessibleEvents::newDay()
{
    const QDate tomorrow = Today.addDays(1);
    SetToday(tomorrow);
    const QString typed = Main->Edit1->text();
    RunActivation();
    const QList<Update> expected{{"StatusPanel0", StatusLine(Today), StatusLine(tomorrow)},
                                 {"Edit1", typed, TodayEntry(tomorrow)}};
    QCOMPARE(Updates, expected);
    SetToday(Today);
}

PROGRAMTEST_MAIN(TestAccessibleEvents)
#include "tst_accessible_events.moc"

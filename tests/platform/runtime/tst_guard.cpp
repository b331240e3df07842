// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// The guard around handlers: what escapes one reaches the exception handler once,
// after the handler has been left; the silent abort reaches nobody.
#include "programtest.h"

#include "platform/runtime/guard.h"

#include <QTest>

#include <stdexcept>

using programtest::SetsOnLeaving;

// Outside an anonymous namespace: the test class's lambdas capture it.
enum class Thrown { RuntimeError, NotAnException, SilentAbort };

// Lets QVariant hold a Thrown, which addColumn and QFETCH rely on to carry it through the data
// table. It has to stand at global scope, after the enum.
Q_DECLARE_METATYPE(Thrown)

class TestGuard : public QObject {
    Q_OBJECT

private slots:
    // The handlers set below capture locals of their test by reference, so none may stay installed
    // once the test function has returned.
    void cleanup() { platform::SetExceptionHandler({}); }

    void guardHandsOverOnce_data()
    {
        QTest::addColumn<Thrown>("kind");
        QTest::addColumn<int>("calls");

        QTest::newRow("runtime_error") << Thrown::RuntimeError << 1;
        QTest::newRow("not a std::exception") << Thrown::NotAnException << 1;
        QTest::newRow("silent abort") << Thrown::SilentAbort << 0;
    }

    void guardHandsOverOnce()
    {
        QFETCH(Thrown, kind);
        QFETCH(int, calls);

        int handled = 0;
        QObject* handledSender = nullptr;
        std::exception_ptr handledError;
        platform::SetExceptionHandler([&](QObject* sender, std::exception_ptr error) {
            ++handled;
            handledSender = sender;
            handledError = error;
        });

        QObject sender;
        // Whatever is neither of the first two kinds falls through to EAbort, so a new value of
        // Thrown needs its own branch before that throw.
        const bool ran = platform::Guarded(&sender, [kind] {
            if (kind == Thrown::RuntimeError)
                throw std::runtime_error("boom");
            if (kind == Thrown::NotAnException)
                throw 42;
            throw platform::EAbort();
        });
        // False means that the call did not run to its end; this holds for the silent abort too,
        // although nobody is told of it.
        QVERIFY(!ran);
        QCOMPARE(handled, calls);
        if (calls == 0)
            return;
        QCOMPARE(handledSender, &sender);
        QVERIFY(handledError);
        // Rethrowing the stored pointer shows that the original type survives, even after Guarded
        // has returned.
        if (kind == Thrown::RuntimeError)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(handledError));

        // A call that runs through returns true and leaves the count as it was.
        QVERIFY(platform::Guarded(&sender, [] {}));
        QCOMPARE(handled, calls);
    }

    void guardAfterHandlerLeft()
    {
        // The handler's locals are gone by the time the exception is handled.
        bool handlerLeft = false;
        bool leftWhenHandled = false;
        platform::SetExceptionHandler([&](QObject*, std::exception_ptr) { leftWhenHandled = handlerLeft; });
        // While the exception unwinds the lambda, leaving is destroyed and sets handlerLeft. A
        // guard that called the exception handler any earlier would have it copy false.
        platform::Guarded(nullptr, [&] {
            SetsOnLeaving leaving{handlerLeft};
            throw std::runtime_error("boom");
        });
        QVERIFY(leftWhenHandled);
    }

    void guardSwallowsFailingHandler()
    {
        int handled = 0;
        platform::SetExceptionHandler([&](QObject*, std::exception_ptr) {
            ++handled;
            throw std::runtime_error("the handler fails too");
        });
        // The second exception must not get out of Guarded, and the count of 1 shows that it is
        // not handed to the failing handler again.
        QVERIFY(!platform::Guarded(nullptr, [] { throw std::runtime_error("boom"); }));
        QCOMPARE(handled, 1);

        // Without an exception handler the error is dropped, and the result is still false.
        platform::SetExceptionHandler({});
        QVERIFY(!platform::Guarded(nullptr, [] { throw std::runtime_error("nobody listens"); }));
    }
};

QTEST_GUILESS_MAIN(TestGuard)

#include "tst_guard.moc"

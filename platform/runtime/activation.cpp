// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/activation.h"

#include "platform/runtime/guard.h"

#include <QApplication>
#include <QTimer>

namespace platform {

ActivationRecord& ActivationRecord::Instance()
{
    static ActivationRecord* record = new ActivationRecord;
    return *record;
}

ActivationRecord::ActivationRecord()
    : QObject(qApp)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void ActivationRecord::RegisterForm(QWidget* form, std::function<void()> onActivate)
{
    m_forms.append({form, std::move(onActivate)});
}

void ActivationRecord::FocusChanged(QWidget* now)
{
    // A focus change that a window system delivers late, while a box is open, is no activation.
    if (!now || m_modalDepth > 0)
        return;
    Activate(now->window());
}

void ActivationRecord::Activate(QWidget* form)
{
    if (form == m_current)
        return;
    for (const auto& [registered, onActivate] : std::as_const(m_forms)) {
        if (registered != form)
            continue;
        m_current = form;
        if (!onActivate)
            return;
        // Queued, so that a box the handler may open never runs inside Qt's focus change.
        QTimer::singleShot(0, form, [form, onActivate = onActivate] { Guarded(form, onActivate); });
        return;
    }
}

ActivationRecord::ModalScope::ModalScope(QWidget* box)
    : m_saved(Instance().m_current)
{
    Instance().m_current = box;
    ++Instance().m_modalDepth;
}

ActivationRecord::ModalScope::~ModalScope()
{
    --Instance().m_modalDepth;
    Instance().m_current = m_saved;
}

} // namespace platform

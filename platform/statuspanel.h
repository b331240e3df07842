#pragma once

#include <QLabel>

namespace platform {

// A status bar panel. Where its text is wider than the panel, the beginning
// gives way so that the end stays readable; text() is always the whole text.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform

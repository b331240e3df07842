#pragma once

#include <QLabel>

namespace platform {

// A label that shows a value under a heading. Assistive technology names it
// by its accessibleName (the heading) and reads what it shows through the
// text interface, where a plain QLabel would give its text as its name.
class AccessibleLabel : public QLabel {
    Q_OBJECT
public:
    explicit AccessibleLabel(QWidget* parent = nullptr);
};

} // namespace platform

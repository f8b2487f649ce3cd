#pragma once
// Message boxes of the console, shown with QMessageBox over the active window.

#include "core/app/Prompter.h"

#include <QWidget>

namespace gui {

class QtPrompter : public core::Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    core::PromptAnswer Show(const core::PromptRequest& request) override;

private:
    QWidget* parent_;
};

} // namespace gui

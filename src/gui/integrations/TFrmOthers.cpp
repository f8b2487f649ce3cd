/*
 * Builds the conversation-recording page's labels and switch button once, then only copies the
 * controller's MessageMonitorView into them. That copy runs on each showing, after the
 * controller's OnShow, and after each Toggle. Button text, status and description all come from
 * the view, so the page keeps no state besides its widget pointers.
 */
#include "gui/integrations/TFrmOthers.h"

#include "core/app/TIMRoot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

namespace t = core::monitor_texts;

TFrmOthers::TFrmOthers(core::TIMRoot& root, QWidget* parent)
    : QWidget(parent), controller_(root.GetPrompter(), services_.groups) {
    setObjectName("TFrmOthers");
    setWindowTitle(QString::fromUtf8(t::kCaption));
    EnsureMessagePump();
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QString::fromUtf8(t::kHeader), this);
    header->setWordWrap(true);
    layout->addWidget(header);
    auto* title = new QLabel(QString::fromUtf8(t::kTitle), this);
    title->setStyleSheet("font-weight: bold;");
    layout->addWidget(title);
    description_ = new QLabel(this);
    description_->setObjectName("lblDescription");
    description_->setWordWrap(true);
    layout->addWidget(description_);
    auto* line = new QHBoxLayout();
    status_ = new QLabel(this);
    status_->setObjectName("lblStatus");
    button_ = new QPushButton(this);
    button_->setObjectName("btnSwitch");
    line->addWidget(status_);
    line->addStretch(1);
    line->addWidget(button_);
    layout->addLayout(line);
    layout->addStretch(1);
    // The button is disabled while Toggle runs and the view is redrawn, then enabled again
    // whatever the new view says.
    connect(button_, &QPushButton::clicked, this, [this] {
        button_->setEnabled(false);
        controller_.Toggle();
        ShowView();
        button_->setEnabled(true);
    });
}

void TFrmOthers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // OnShow runs before ShowView, so each showing is drawn from the controller's refreshed state.
    controller_.OnShow();
    ShowView();
}

void TFrmOthers::ShowView() {
    const core::MessageMonitorView& v = controller_.View();
    button_->setText(QString::fromStdString(v.button));
    status_->setText(QString::fromStdString(v.status));
    description_->setText(QString::fromStdString(v.description));
}

} // namespace gui

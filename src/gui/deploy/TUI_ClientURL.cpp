/*
 * Shows the client download address as a clickable link with a copy button. Both the link and the
 * button use the stored address.
 */
#include "gui/deploy/TUI_ClientURL.h"

#include "core/deploy/WizardController.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace gui {

TUI_ClientURL::TUI_ClientURL(QWidget* parent) : QDialog(parent) {
    setObjectName("TUI_ClientURL");
    setWindowTitle(QString::fromUtf8(core::wizard_texts::kClientDownloadLink));
    url_ = QString::fromStdString(core::ClientDownloadUrl());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(core::wizard_texts::kClientUrlHeading), this));
    // The address is HTML-escaped only for display; opening and copying use the unescaped url_.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(url_.toHtmlEscaped()), this);
    link->setObjectName("lblUrl");
    layout->addWidget(link);
    auto* copy = new QPushButton(QString::fromUtf8(core::wizard_texts::kCopyAddress), this);
    copy->setObjectName("btnCopy");
    layout->addWidget(copy, 0, Qt::AlignRight);
    // Opens url_ rather than the activated href, so the link text can never change what is opened.
    connect(link, &QLabel::linkActivated, this, [this] { QDesktopServices::openUrl(QUrl(url_)); });
    connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(url_); });
}

} // namespace gui

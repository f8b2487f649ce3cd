/*
 * Builds the modal notice that tells a user without rights to sign in with the super administrator
 * account. The outcome is reversed from the usual: the inline login link accepts the dialog and
 * the "确定" button rejects it, so a caller sees Accepted only when the user chose to log in.
 */
#include "gui/app/TFrmNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

TFrmNotice::TFrmNotice(QWidget* parent) : QDialog(parent) {
    setObjectName("TFrmNotice");
    setWindowTitle(QStringLiteral("提示"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("您没有权限使用该功能！"), this));
    auto* line = new QHBoxLayout();
    line->addWidget(new QLabel(QStringLiteral("请您使用超级管理员帐号"), this));
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">登录</a>"), this);
    link->setObjectName("loginLink");
    line->addWidget(link);
    line->addWidget(new QLabel(QStringLiteral("后使用。"), this));
    line->addStretch(1);
    layout->addLayout(line);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("ok");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(link, &QLabel::linkActivated, this, &QDialog::accept);
    // Escape or the title-bar close also rejects, giving the same result as "确定".
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace gui

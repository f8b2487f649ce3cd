/*
 * Builds the page that ends the new-enterprise guide: congratulation text, the initial
 * administrator password from configuration, a link to the download centre and a finish button.
 * The root is not used here; both the button and the link only run the finish callback, so what
 * follows is decided by whoever builds the page.
 */
#include "gui/app/TFrmGuideEnd.h"

#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

TFrmGuideEnd::TFrmGuideEnd(core::TIMRoot&, std::function<void()> finish, QWidget* parent) : QWidget(parent) {
    setObjectName("TFrmGuideEnd");
    setWindowTitle(QStringLiteral("配置向导完成"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("初始配置已完成，您需要将成员账号和相关信息通知给您的企业成员。"), this));
    auto* congrats = new QLabel(QStringLiteral("恭喜您:"), this);
    QFont f = congrats->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    congrats->setFont(f);
    layout->addWidget(congrats);
    layout->addWidget(new QLabel(QStringLiteral("您的企业初始配置已完成！"), this));
    // Read once at construction; a later change to the stored password does not update this label.
    std::string password = core::ReadConfig(core::cfg::InitialAdminPassword);
    layout->addWidget(
        new QLabel(QString::fromStdString(core::FormatText(
                       "系统已为您创建超级管理员帐号 admin，初始密码为 %s，请及时修改。", {password})),
                   this));
    layout->addWidget(new QLabel(QStringLiteral("您的企业成员可以从应用下载中心下载客户端程序。"), this));
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">服务器管理中心-应用下载中心</a>"), this);
    link->setObjectName("downloadLink");
    layout->addWidget(link);
    layout->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("完成"), this);
    done->setObjectName("finish");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    // finish is copied into each lambda, so the callback stays valid for as long as the page
    // exists.
    connect(done, &QPushButton::clicked, this, [finish] { finish(); });
    // The link's href "#" is never opened; activating it does the same as the finish button.
    connect(link, &QLabel::linkActivated, this, [finish] { finish(); });
}

} // namespace gui

#pragma once
// The progress window of the redeployment after an overwrite installation, and the run with it.

#include "core/deploy/FullRedeploy.h"

#include <QWidget>
#include <memory>

class QLabel;
class QMovie;

namespace core {
class TIMRoot;
}

namespace gui {

class Endpoint;

class TUI_RestoreAndUpdate : public QWidget, public core::RedeployProgress {
    Q_OBJECT
public:
    // `imageFolder`: the installation's image/ folder; its wait.gif is shown when it exists.
    explicit TUI_RestoreAndUpdate(const QString& imageFolder, QWidget* parent = nullptr);
    ~TUI_RestoreAndUpdate() override;

    // Borderless and centred on the screen, brought to the front and painted at once. While shown, its
    // single-instance endpoint tells a second start of the console that a redeployment runs.
    void Show() override;
    // Lets the window paint between the steps.
    void StepDone(const std::string& step, const std::string& outcome) override;
    void Close() override;

    QString MessageText() const;
    bool Animated() const;

private:
    QLabel* message_;
    QLabel* image_;
    QMovie* movie_ = nullptr;
    std::unique_ptr<Endpoint> endpoint_;
};

// Runs FullRedeploy with this window when a redeployment is pending (nothing is shown otherwise).
void RunFullRedeploy(core::TIMRoot& root);

} // namespace gui

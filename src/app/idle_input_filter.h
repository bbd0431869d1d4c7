#pragma once

#include <QObject>
#include <functional>

// Watches every event that reaches the application and reports each key press and mouse move,
// so the data module can tell how long the user has been away (it puts an idle connection off
// line). Installed on the application object for the whole run.
class IdleInputFilter : public QObject {
    Q_OBJECT
public:
    explicit IdleInputFilter(std::function<void()> onInput, QObject* parent = nullptr);

    // Installs the filter on the running application; it stays until the object is destroyed.
    void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onInput_;
};

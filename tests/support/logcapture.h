// Every line the module logs while it lives, its debug lines included
// (qap.*), for tests that check what never appears in the log.
//
//   LogCapture log;
//   ... drive the page ...
//   QVERIFY(!log.text().contains("secret"));
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qaptest {

class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::capture))
    {
        current() = this;
        QLoggingCategory::setFilterRules(QStringLiteral("qap.*.debug=true"));
    }
    ~LogCapture()
    {
        QLoggingCategory::setFilterRules({});
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QString text() const { return lines_.join(QLatin1Char('\n')); }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void capture(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (current())
            current()->lines_.append(message);
    }

    QtMessageHandler previous_;
    QStringList lines_;
};

}  // namespace qaptest

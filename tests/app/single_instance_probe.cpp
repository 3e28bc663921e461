// Usage: single_instance_probe DIRECTORY
// Prints "running" when it holds the lock (then "activated" for every later
// start that asks for it), or "second" when another probe holds it.
#include <QCoreApplication>
#include <cstdio>

#include "app/single_instance.h"

namespace {

void Say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TSingleInstance instance(app.arguments().value(1), QStringLiteral("Discotario"));
    if (!instance.Claim()) {
        Say("second");
        return 0;
    }
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, [] { Say("activated"); });
    Say("running");
    return app.exec();
}

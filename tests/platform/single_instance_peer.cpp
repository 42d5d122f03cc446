// The second instance in the hand-over tests: runs the start-up check with
// the given time limit and the remaining arguments as its command line.
// Exit code 0: handed over to a running instance; 3: would start normally.
//
//   single_instance_peer <timeout-ms> [parameters...]

#include "core/single_instance.h"

#include <QStringList>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const int timeoutMs = std::atoi(argv[1]);
    QStringList arguments{QString::fromLocal8Bit(argv[0])};
    for (int i = 2; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    CheckRunningInstance(arguments, timeoutMs);
    return 3;
}

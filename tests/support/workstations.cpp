/*
 * Starts one thread per index and waits for all of them before returning, which the lambdas need
 * because they hold the mutex, the list and the body by reference.
 */
#include "support/workstations.h"

#include <QThread>

#include <memory>
#include <mutex>
#include <vector>

QStringList RunWorkstationsAtOnce(int count, const std::function<void(int index)>& body)
{
    std::mutex mutex;
    QStringList errors;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < count; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            try {
                body(w);
            } catch (const std::exception& e) {
                // Several bodies may fail at the same moment.
                std::lock_guard lock(mutex);
                errors << QString::fromUtf8(e.what());
            }
        }));
        threads.back()->start();
    }
    for (auto& t : threads)
        t->wait();
    return errors;
}

#pragma once

#include <functional>

class QThreadPool;

// Runs work(0) … work(shares - 1), each share on the first thread to take it: this one, and as
// many of the pool's as are free. Returns once every share is done. A pool thread that starts
// after the last share was taken finds nothing left and returns at once. Without a pool, or with
// one share, all run here.
void ShareOut(QThreadPool* pool, int shares, const std::function<void(int)>& work);

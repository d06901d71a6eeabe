/*
 * Writes trace lines to stderr as UTF-8, flushing after each one.
 */
#include "Trace.h"

#include <cstdio>

void StderrTrace::Line(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

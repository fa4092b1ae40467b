// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryExportCommand.h"

#include "core/history/HistoryExport.h"
#include "core/history/HistoryReader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int HistoryExportCommand::run(const CommandLine::ExportRequest& request, const QString& folder)
{
    const HistoryData data = HistoryReader(folder).load(request.since, request.until);
    for (const QString& fault : data.faults)
        std::fprintf(stderr, "keepwire: %s\n", qUtf8Printable(fault));
    const bool csv = request.format == CommandLine::ExportFormat::Csv;
    const QByteArray bytes = request.outages
        ? (csv ? HistoryExport::outagesCsv(data) : HistoryExport::outagesJson(data))
        : (csv ? HistoryExport::echoesCsv(data) : HistoryExport::echoesJson(data));
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "keepwire: cannot write the export to standard output: %s\n",
                     errno ? std::strerror(errno) : "the output was closed");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

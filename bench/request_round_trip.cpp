// A store-bag request from `send` to its handler, against a bare round trip of
// the same number of bytes over a Unix socket, measured in the same run.

#include "support/BenchReporter.h"

#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysQueue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ludora;
using namespace ludora::bench;

namespace {

// Both sizes are set by measureSizes before the benchmarks run; the bare round trip moves exactly
// these amounts.
std::size_t gRequestBytes = 0;
std::size_t gAnswerBytes = 0;

Ref<LDResponse> storeBagRoundTrip() {
    auto request = make<LDGetStoreBagValuesRequest>();
    request->keys = SysArray{"ld-account-setup-page", "ld-account-authorize"};
    Ref<LDResponse> answer;
    request->setCompletionBlock([&](const Ref<LDResponse>& response) { answer = response; });
    request->send();
    // The handler sets `answer` while the main queue runs, so this thread has to keep running it.
    while (!answer)
        SysMainQueue::runOnce(std::chrono::milliseconds(100));
    return answer;
}

void measureSizes() {
    LDGetStoreBagValuesRequest request;
    request.keys = SysArray{"ld-account-setup-page", "ld-account-authorize"};
    // The header is encoded after the keys are set, so that they count. An encoded size of 300
    // gives 388; a failed encoding counts as 0 and leaves 88.
    gRequestBytes = 88 + SysPropertyList::dataFromValue(SysValue(*request.header()), SysPropertyList::Format::Binary)
                             .value_or(SysData())
                             .size();
    Ref<LDResponse> answer = storeBagRoundTrip(); // also starts arenad
    gAnswerBytes = 60 + SysKeyedArchiver::archivedData(answer).value_or(SysData()).size();
}

void BM_StoreBagRequest(benchmark::State& state) {
    for (auto _ : state) {
        Ref<LDResponse> answer = storeBagRoundTrip();
        if (answer->error) {
            state.SkipWithError(answer->error->description().c_str());
            break;
        }
    }
}

// A stream socket may move fewer bytes than asked: of 100, first 60 and then 40. The loop goes on
// from `done`; an error or the end of the stream gives false.
bool transfer(int socket, std::vector<char>& buffer, bool sending) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        ssize_t moved = sending ? ::write(socket, buffer.data() + done, buffer.size() - done)
                                : ::read(socket, buffer.data() + done, buffer.size() - done);
        if (moved <= 0)
            return false;
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

void BM_BareSocketRoundTrip(benchmark::State& state) {
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    // Reads a whole question before it answers, so both sides must use the same two sizes, or each
    // would wait for the other.
    std::thread echo([peer = sockets[1]] {
        std::vector<char> question(gRequestBytes), answer(gAnswerBytes, 'a');
        while (transfer(peer, question, false) && transfer(peer, answer, true)) {
        }
    });
    std::vector<char> question(gRequestBytes, 'q'), answer(gAnswerBytes);
    for (auto _ : state) {
        transfer(sockets[0], question, true);
        transfer(sockets[0], answer, false);
    }
    ::shutdown(sockets[0], SHUT_RDWR);
    // The shutdown above ends the echo thread's pending read, and with it its loop. The
    // descriptors are closed only after the join, when that thread no longer uses them.
    echo.join();
    ::close(sockets[0]);
    ::close(sockets[1]);
}

} // namespace

BENCHMARK(BM_StoreBagRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSocketRoundTrip)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Must come before the benchmarks: with both sizes still 0, the bare one would move nothing.
    measureSizes();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = reporter.ratio("BM_StoreBagRequest", "BM_BareSocketRoundTrip");
    // No ratio, no figure: the program then ends with 1.
    if (!ratio)
        return 1;
    // A ratio of 4.567 is recorded as "request_round_trip 4.57 10", with the two sizes as a note.
    recordFigure(SysFormat("request_round_trip %.2f 10", *ratio),
                 SysFormat("(%zu bytes out, %zu back)", gRequestBytes, gAnswerBytes));
    benchmark::Shutdown();
    return 0;
}

/*
 * Keeps a process-wide table of file names that four terminating signals unlink before the process
 * ends with the same signal. Each RemoveOnInterrupt takes the first free slot. The registration
 * that brings the count from zero installs the handler, and the one that brings it back to zero
 * restores the saved dispositions. arm and disarm only store or clear the slot's pointer.
 * RunTemporaryFile arms at construction and removes its file at the end of its scope unless keep()
 * was called.
 */
#include "common/interrupt_cleanup.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <stdexcept>

#include "common/platform.hpp"

namespace common {

namespace {

constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the handler reads: one name per slot, null when the slot is free or
// unarmed. A lock-free atomic pointer is safe to read inside a handler.
std::array<std::atomic<const char*>, RemoveOnInterrupt::kMaxFiles> gArmedNames{};
static_assert(std::atomic<const char*>::is_always_lock_free);
// Touched only outside the handler.
std::array<bool, RemoveOnInterrupt::kMaxFiles> gSlotTaken{};
std::size_t gRegistrations = 0;
std::array<struct sigaction, kSignals.size()> gPrevious{};
std::array<bool, kSignals.size()> gInstalled{};

// Each slot is read once; null slots are skipped. Resetting to SIG_DFL before raise makes the
// raised signal end the process instead of entering this handler again.
extern "C" void removeArmedFilesAndEnd(int signalNumber) {
    for (auto& name : gArmedNames) {
        if (const char* path = name.load(std::memory_order_relaxed)) ::unlink(path);
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);  // delivered, with its default action, once the handler returns
}

void installHandlers() {
    struct sigaction action {};
    action.sa_handler = removeArmedFilesAndEnd;
    sigemptyset(&action.sa_mask);
    // Blocking all four signals while the handler runs keeps a second one from cutting into the
    // unlink loop.
    for (const int signalNumber : kSignals) sigaddset(&action.sa_mask, signalNumber);
    for (std::size_t s = 0; s < kSignals.size(); ++s) {
        gInstalled[s] = false;
        // A signal whose disposition cannot be read, or is ignored, keeps it. gInstalled stays
        // false, so restoreHandlers leaves it alone.
        if (::sigaction(kSignals[s], nullptr, &gPrevious[s]) != 0) continue;
        if (gPrevious[s].sa_handler == SIG_IGN) continue;
        gInstalled[s] = ::sigaction(kSignals[s], &action, nullptr) == 0;
    }
}

void restoreHandlers() {
    for (std::size_t s = 0; s < kSignals.size(); ++s) {
        if (gInstalled[s]) ::sigaction(kSignals[s], &gPrevious[s], nullptr);
        gInstalled[s] = false;
    }
}

}  // namespace

RemoveOnInterrupt::RemoveOnInterrupt(std::string path) : path_(std::make_unique<std::string>(std::move(path))) {
    std::size_t slot = 0;
    while (slot < kMaxFiles && gSlotTaken[slot]) ++slot;
    if (slot == kMaxFiles) throw std::length_error("too many files to remove on an interruption");
    gSlotTaken[slot] = true;
    slot_ = slot;
    if (gRegistrations++ == 0) installHandlers();
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
    disarm();
    // The slot is cleared by disarm before it is freed and before path_ is destroyed, so the
    // handler never reads a dead string.
    gSlotTaken[slot_] = false;
    if (--gRegistrations == 0) restoreHandlers();
}

void RemoveOnInterrupt::arm() { gArmedNames[slot_].store(path_->c_str(), std::memory_order_seq_cst); }

void RemoveOnInterrupt::disarm() { gArmedNames[slot_].store(nullptr, std::memory_order_seq_cst); }

void RunTemporaryFile::remove() {
    if (kept_) return;
    // The file is deleted before disarming, so an interruption in between still unlinks it; a
    // second unlink of a missing name has no effect.
    deleteFile(onInterrupt_.path());
    onInterrupt_.disarm();
}

void RunTemporaryFile::keep() {
    kept_ = true;
    onInterrupt_.disarm();
}

}  // namespace common

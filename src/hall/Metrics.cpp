/*
 * Keeps running totals under one mutex and writes them out as text on request. The server counts
 * each API response by status, finished verifications are added with their outcome and duration,
 * and Text prints a consistent snapshot.
 */
#include "hall/Metrics.h"

#include <sstream>

namespace orvanta::hall {

void Metrics::CountRequest(int status) {
    std::lock_guard lock(mutex_);
    // A status first seen starts from 0, so only statuses that have occurred get a line.
    ++requests_[status];
}

void Metrics::CountVerification(const std::string& outcome, double seconds) {
    std::lock_guard lock(mutex_);
    ++verifications_[outcome];
    verificationSeconds_ += seconds;
    ++verificationCount_;
}

// The queue length is passed in because it is not kept here; it is printed as given, even when
// negative.
std::string Metrics::Text(std::int64_t queueLength) const {
    std::lock_guard lock(mutex_);
    std::ostringstream out;
    out << "# HELP orvanta_hall_requests_total HTTP requests answered, by status.\n"
        << "# TYPE orvanta_hall_requests_total counter\n";
    for (const auto& [status, n] : requests_)
        out << "orvanta_hall_requests_total{status=\"" << status << "\"} " << n << "\n";
    out << "# HELP orvanta_hall_verifications_total Verifications ended, by outcome.\n"
        << "# TYPE orvanta_hall_verifications_total counter\n";
    for (const auto& [outcome, n] : verifications_)
        out << "orvanta_hall_verifications_total{outcome=\"" << outcome << "\"} " << n << "\n";
    out << "# HELP orvanta_hall_queue_length Games waiting for verification.\n"
        << "# TYPE orvanta_hall_queue_length gauge\n"
        << "orvanta_hall_queue_length " << queueLength << "\n"
        << "# HELP orvanta_hall_verification_seconds Time spent verifying games.\n"
        << "# TYPE orvanta_hall_verification_seconds summary\n"
        << "orvanta_hall_verification_seconds_sum " << verificationSeconds_ << "\n"
        << "orvanta_hall_verification_seconds_count " << verificationCount_ << "\n";
    return out.str();
}

}  // namespace orvanta::hall

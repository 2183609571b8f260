/*
 * Counts requests and verifications as they end and writes the totals out as Prometheus text.
 * Request figures go into atomics without a lock, while the verification figures, a map and plain
 * numbers, are changed and read under the mutex. Text holds that mutex throughout, yet requests go
 * on counting meanwhile, so its request figures are not one snapshot.
 */
#include "hall/Metrics.h"

#include <sstream>

namespace orvanta::hall {

void Metrics::RequestEnded(std::string_view route, int status, double seconds) {
    // Takes back the one RequestBegan added, so the two must be called in pairs or the in-flight
    // gauge drifts.
    --inFlight_;
    // The status is the array index, so one outside 0 to 599 is not counted here; its latency
    // still is.
    if (status >= 0 && static_cast<std::size_t>(status) < requests_.size())
        ++requests_[static_cast<std::size_t>(status)];
    // The fallback is a position in Routes and must follow any reordering there.
    std::size_t index = 4;  // api_other
    for (std::size_t i = 0; i < Routes.size(); ++i)
        if (Routes[i] == route) index = i;
    Latency& l = latency_[index];
    // Buckets are cumulative, as Prometheus expects: 0.003 s counts under 0.005 and every larger
    // bound, so Text can print them without adding up.
    for (std::size_t i = 0; i < LatencyBuckets.size(); ++i)
        if (seconds <= LatencyBuckets[i]) ++l.Below[i];
    ++l.Count;
    // Whole microseconds keep the sum an integer atomic: 0.25 s adds 250000, and Text divides by
    // 1e6 again.
    l.Micros += static_cast<std::uint64_t>(seconds * 1e6);
}

void Metrics::CountVerification(const std::string& outcome, double seconds) {
    std::lock_guard lock(mutex_);
    ++verifications_[outcome];
    verificationSeconds_ += seconds;
    ++verificationCount_;
}

std::string Metrics::Text(std::int64_t queueLength) const {
    std::lock_guard lock(mutex_);
    std::ostringstream out;
    out << "# HELP orvanta_hall_requests_total HTTP requests answered, by status.\n"
        << "# TYPE orvanta_hall_requests_total counter\n";
    // Statuses not seen yet are left out, which spares hundreds of zero lines.
    for (std::size_t status = 0; status < requests_.size(); ++status)
        if (const auto n = requests_[status].load())
            out << "orvanta_hall_requests_total{status=\"" << status << "\"} " << n << "\n";
    out << "# HELP orvanta_hall_request_seconds Time from a request's head to its answer, by route.\n"
        << "# TYPE orvanta_hall_request_seconds histogram\n";
    for (std::size_t r = 0; r < Routes.size(); ++r) {
        const Latency& l = latency_[r];
        // A route appears only once a request has ended on it.
        if (l.Count == 0) continue;
        const std::string_view route = Routes[r];
        for (std::size_t i = 0; i < LatencyBuckets.size(); ++i)
            out << "orvanta_hall_request_seconds_bucket{route=\"" << route << "\",le=\"" << LatencyBuckets[i] << "\"} "
                << l.Below[i].load() << "\n";
        // The +Inf bucket is the total count, which also takes in requests slower than the last
        // bound of 5 s.
        out << "orvanta_hall_request_seconds_bucket{route=\"" << route << "\",le=\"+Inf\"} " << l.Count.load() << "\n"
            << "orvanta_hall_request_seconds_sum{route=\"" << route << "\"} "
            << static_cast<double>(l.Micros.load()) / 1e6 << "\n"
            << "orvanta_hall_request_seconds_count{route=\"" << route << "\"} " << l.Count.load() << "\n";
    }
    out << "# HELP orvanta_hall_open_connections HTTP connections open now.\n"
        << "# TYPE orvanta_hall_open_connections gauge\n"
        << "orvanta_hall_open_connections " << connections_.load() << "\n"
        << "# HELP orvanta_hall_requests_in_flight Requests read and not yet answered.\n"
        << "# TYPE orvanta_hall_requests_in_flight gauge\n"
        << "orvanta_hall_requests_in_flight " << inFlight_.load() << "\n"
        << "# HELP orvanta_hall_database_up 1 while the database answers, 0 while it does not.\n"
        << "# TYPE orvanta_hall_database_up gauge\n"
        << "orvanta_hall_database_up " << (databaseUp_ ? 1 : 0) << "\n";
    out << "# HELP orvanta_hall_verifications_total Verifications ended, by outcome.\n"
        << "# TYPE orvanta_hall_verifications_total counter\n";
    for (const auto& [outcome, n] : verifications_)
        out << "orvanta_hall_verifications_total{outcome=\"" << outcome << "\"} " << n << "\n";
    // Zero is a real length and is printed; a negative one drops the metric, help lines included.
    if (queueLength >= 0)
        out << "# HELP orvanta_hall_queue_length Games waiting for verification.\n"
            << "# TYPE orvanta_hall_queue_length gauge\n"
            << "orvanta_hall_queue_length " << queueLength << "\n";
    // A summary without quantiles: sum over count gives the mean, so 90 s over 30 verifications is
    // 3 s each.
    out << "# HELP orvanta_hall_verification_seconds Time spent verifying games.\n"
        << "# TYPE orvanta_hall_verification_seconds summary\n"
        << "orvanta_hall_verification_seconds_sum " << verificationSeconds_ << "\n"
        << "orvanta_hall_verification_seconds_count " << verificationCount_ << "\n";
    return out.str();
}

}  // namespace orvanta::hall

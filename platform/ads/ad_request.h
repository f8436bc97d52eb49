/*
 * Holds the contents of an ad request as plain values, with a builder that collects them in a
 * request of its own.
 */
#pragma once
// What an ad request carries to the mobile ads service, and the builder that fills it.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace triform {

enum class AdGender { Unknown, Male, Female };

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

struct AdRequest {
    std::vector<std::string> test_devices;
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    // Stays empty until set, which keeps "no birthday given" apart from CalendarDate's default of
    // 1 January 1970.
    std::optional<CalendarDate> birthday;
    bool tag_for_child_directed_treatment = false;
    std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
  public:
    AdRequestBuilder& add_test_device(std::string device_id);
    AdRequestBuilder& add_keyword(std::string keyword);
    AdRequestBuilder& set_gender(AdGender gender);
    AdRequestBuilder& set_birthday(CalendarDate date);
    AdRequestBuilder& tag_for_child_directed_treatment(bool child_directed);
    AdRequestBuilder& add_extra(std::string key, std::string value);
    // Returns a copy, so the builder can be changed and used again without touching requests it
    // has already given out.
    AdRequest build() const { return request_; }

  private:
    AdRequest request_;
};

}  // namespace triform

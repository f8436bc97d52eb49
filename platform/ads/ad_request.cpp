/*
 * Fills an ad request through chained calls, each of which changes the builder's own request and
 * returns the builder. Test devices and keywords add up in call order, duplicates included, while
 * the single values keep the last one set.
 */
#include "platform/ads/ad_request.h"

namespace triform {

AdRequestBuilder& AdRequestBuilder::add_test_device(std::string device_id) {
    request_.test_devices.push_back(std::move(device_id));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::add_keyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::set_gender(AdGender gender) {
    request_.gender = gender;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::set_birthday(CalendarDate date) {
    request_.birthday = date;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::tag_for_child_directed_treatment(bool child_directed) {
    request_.tag_for_child_directed_treatment = child_directed;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::add_extra(std::string key, std::string value) {
    // Adding a key again replaces its earlier value.
    request_.extras[std::move(key)] = std::move(value);
    return *this;
}

}  // namespace triform

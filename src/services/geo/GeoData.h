#pragma once
// The result of a geo lookup: the country the service placed the device in and the two region
// flags derived from its code. A new one has false flags and empty texts.

#include <string>
#include <string_view>
#include <utility>

namespace Services {

class GeoData {
public:
    static constexpr std::string_view SuccessResult = "success";

    bool IsInited() const { return m_isInited; }  // true after a successful lookup
    void SetIsInited(bool value) { m_isInited = value; }
    bool InEu() const { return m_inEu; }  // the code is in the consent region
    void SetInEu(bool value) { m_inEu = value; }
    bool InCn() const { return m_inCn; }  // the code is "CN"
    void SetInCn(bool value) { m_inCn = value; }
    const std::string& Country() const { return m_country; }  // the reply's "country"
    void SetCountry(std::string value) { m_country = std::move(value); }
    const std::string& CountryCode() const { return m_countryCode; }  // the reply's "cc"
    void SetCountryCode(std::string value) { m_countryCode = std::move(value); }

private:
    bool m_isInited = false;
    bool m_inEu = false;
    bool m_inCn = false;
    std::string m_country;
    std::string m_countryCode;
};

}  // namespace Services

#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

// One service as the repository sees it: whether two entries describe the same service, and
// whether they also carry the same content.
class SONDREL_EXPORT IWebServiceSpecification
{
public:
    virtual ~IWebServiceSpecification() {}

    virtual bool Equals(const IWebServiceSpecification& other) const = 0;
    virtual bool IsIdentical(const IWebServiceSpecification& other) const = 0;
    virtual boost::shared_ptr<IWebServiceSpecification> Clone() const = 0;
    virtual void Update(const IWebServiceSpecification& other) = 0;

    // Keys that let the repository find a stored entry without comparing it with every other.
    // A stored entry is filed under its IndexKeys; a lookup compares only the entries filed under
    // one of the LookupKeys of the entry looked up, so every stored entry that it Equals must be
    // filed under at least one of them. Without keys an entry is compared with every other.
    virtual std::vector<std::string> IndexKeys() const { return {}; }
    virtual std::vector<std::string> LookupKeys() const { return {}; }
};

} // namespace VyxWsdd

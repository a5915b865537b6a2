#pragma once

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
};

} // namespace VyxWsdd

/*
 * Checks that resolving a service URL gives a numeric address with its port, and that a model
 * finds an entry stored under a host name by that numeric address.
 */
#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"

using namespace ModelTest;

// Host names go to the system resolver, which may ask a name server: only inside the private
// namespace.
TEST(ConnectionModelResolve, FindsAServiceByItsResolvedAddressAndPort)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;

    EXPECT_EQ("127.0.0.1:8080", VyxWsdd::ResolveServiceIp("http://localhost:8080", true));
    EXPECT_EQ("0.0.0.0:8080", VyxWsdd::ResolveServiceIp("http://no-such-host.invalid:8080", true));

    CheckedModel checked;
    ConnectionModel& model = checked.model;
    const WebServiceInfoPtr byName = Service("n", "http://localhost:8080", "MAINTENANCE");
    model.AddSorted(Service("o", "http://localhost:8081", "MAINTENANCE"));
    model.AddSorted(byName);
    EXPECT_EQ(byName, model.FindWebServiceInfo("http://127.0.0.1:8080", WebServiceInfo::MAINTENANCE));
    EXPECT_FALSE(model.FindWebServiceInfo("http://127.0.0.1:8082", WebServiceInfo::MAINTENANCE));
    EXPECT_FALSE(model.FindWebServiceInfo("http://127.0.0.1:8080", WebServiceInfo::DORNIK));
}

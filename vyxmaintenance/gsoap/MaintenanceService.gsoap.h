// Service definition of the maintenance web service, read by soapcpp2 at build time.
//
// SOAP 1.1, document/literal, empty SOAP action for every operation. Top-level request and
// response elements are qualified with "vyx"; their children are unqualified. The SOAP-ENV
// header and fault types are not part of this binding: the process has one provider of the
// global gSOAP callbacks (see gsoap/CMakeLists.txt).

namespace vyxmaintenance {     // must come before any #import: it names the generated files

#import "stlvector.h"

//gsoap ns1 service name:      Service
//gsoap ns1 service style:     document
//gsoap ns1 service encoding:  literal
//gsoap ns1 service namespace: http://schemas.vyx.invalid/vyxmaintenance.xsd/Service.wsdl
//gsoap ns1 service location:  http://localhost:80

//gsoap vyx schema namespace:  http://schemas.vyx.invalid/vyxmaintenance.xsd
//gsoap vyx schema form:       unqualified

// The member layout gSOAP recognises as an attachment-capable binary.
class xsd__base64Binary
{
public:
    unsigned char *__ptr;
    int __size;
    char *id;
    char *type;
    char *options;
    struct soap *soap;
};

class vyx__AvailableLogsType
{
public:
    std::string Type 1;
    std::string StartTime 1;
    int DurationSeconds 1;
    struct soap *soap;
};

class vyx__AvailableLogsListType
{
public:
    std::vector<vyx__AvailableLogsType*> Source 1;
    struct soap *soap;
};

class vyx__CommandStatusType
{
public:
    std::string CommandID 1;
    std::string ClientIP 1;
    std::string CommandType 1;
    std::string CommandStatus 1;
    double ProgressPercent 1;
    int FinishedPhases 1;
    std::string *ProgressDetails 0;
    std::string *ErrorDetails 0;
    struct soap *soap;
};

class vyx__CommandStatusListType
{
public:
    std::vector<vyx__CommandStatusType*> Status 1;
    struct soap *soap;
};

class vyx__ServiceFetchInformationRequest
{
public:
    struct soap *soap;
};

class vyx__ServiceFetchInformationResponse
{
public:
    std::string ServiceVersion 1;
    std::string Name 1;
    std::string SoftwareVersion 1;
    struct soap *soap;
};

// "nullptr" marks a nillable element: a null pointer is written with xsi:nil="true".
class vyx__LogCreateAndFetchCollectionRequest
{
public:
    vyx__AvailableLogsListType *Sources nullptr 1;
    std::string LogFilePath 1;
    vyx__CommandStatusType *Status 0;
    struct soap *soap;
};

class vyx__LogCreateAndFetchCollectionResponse
{
public:
    vyx__AvailableLogsListType *Sources nullptr 1;
    xsd__base64Binary *LogFile nullptr 1;
    struct soap *soap;
};

class vyx__LogCreateCollectionRequest
{
public:
    vyx__AvailableLogsListType *Sources nullptr 1;
    vyx__CommandStatusType *Status 0;
    struct soap *soap;
};

class vyx__LogCreateCollectionResponse
{
public:
    vyx__AvailableLogsListType *Sources nullptr 1;
    struct soap *soap;
};

class vyx__LogListRequest
{
public:
    struct soap *soap;
};

class vyx__LogListResponse
{
public:
    vyx__AvailableLogsListType *Sources 0;
    struct soap *soap;
};

class vyx__LogListCollectionsRequest
{
public:
    struct soap *soap;
};

class vyx__LogListCollectionsResponse
{
public:
    std::vector<std::string> LogCollection 1;
    struct soap *soap;
};

class vyx__LogFetchCollectionRequest
{
public:
    std::string ClientPath 1;
    std::string LogFileName 1;
    vyx__CommandStatusType *Status 0;
    struct soap *soap;
};

class vyx__LogFetchCollectionResponse
{
public:
    xsd__base64Binary *LogFile nullptr 1;
    struct soap *soap;
};

class vyx__LogDeleteCollectionRequest
{
public:
    std::string LogFileName 1;
    struct soap *soap;
};

class vyx__LogDeleteCollectionResponse
{
public:
    struct soap *soap;
};

class vyx__LogDeleteAllCollectionsRequest
{
public:
    struct soap *soap;
};

class vyx__LogDeleteAllCollectionsResponse
{
public:
    struct soap *soap;
};

class vyx__LogStatusRequest
{
public:
    struct soap *soap;
};

class vyx__LogStatusResponse
{
public:
    vyx__CommandStatusListType *Status nullptr 1;
    struct soap *soap;
};

// The leading "__" keeps the operation wrapper off the wire, so the Body holds the request
// element itself. A parameter may not share its class's name; the trailing "_" is dropped
// from the tag.

//gsoap ns1 service method-action: ServiceFetchInformation ""
int __ns1__ServiceFetchInformation(vyx__ServiceFetchInformationRequest *vyx__ServiceFetchInformationRequest_,
                                   vyx__ServiceFetchInformationResponse &vyx__ServiceFetchInformationResponse_);

//gsoap ns1 service method-action: LogCreateAndFetchCollection ""
int __ns1__LogCreateAndFetchCollection(vyx__LogCreateAndFetchCollectionRequest *vyx__LogCreateAndFetchCollectionRequest_,
                                       vyx__LogCreateAndFetchCollectionResponse &vyx__LogCreateAndFetchCollectionResponse_);

//gsoap ns1 service method-action: LogCreateCollection ""
int __ns1__LogCreateCollection(vyx__LogCreateCollectionRequest *vyx__LogCreateCollectionRequest_,
                               vyx__LogCreateCollectionResponse &vyx__LogCreateCollectionResponse_);

//gsoap ns1 service method-action: LogList ""
int __ns1__LogList(vyx__LogListRequest *vyx__LogListRequest_, vyx__LogListResponse &vyx__LogListResponse_);

//gsoap ns1 service method-action: LogListCollections ""
int __ns1__LogListCollections(vyx__LogListCollectionsRequest *vyx__LogListCollectionsRequest_,
                              vyx__LogListCollectionsResponse &vyx__LogListCollectionsResponse_);

//gsoap ns1 service method-action: LogFetchCollection ""
int __ns1__LogFetchCollection(vyx__LogFetchCollectionRequest *vyx__LogFetchCollectionRequest_,
                              vyx__LogFetchCollectionResponse &vyx__LogFetchCollectionResponse_);

//gsoap ns1 service method-action: LogDeleteCollection ""
int __ns1__LogDeleteCollection(vyx__LogDeleteCollectionRequest *vyx__LogDeleteCollectionRequest_,
                               vyx__LogDeleteCollectionResponse &vyx__LogDeleteCollectionResponse_);

//gsoap ns1 service method-action: LogDeleteAllCollections ""
int __ns1__LogDeleteAllCollections(vyx__LogDeleteAllCollectionsRequest *vyx__LogDeleteAllCollectionsRequest_,
                                   vyx__LogDeleteAllCollectionsResponse &vyx__LogDeleteAllCollectionsResponse_);

//gsoap ns1 service method-action: LogStatus ""
int __ns1__LogStatus(vyx__LogStatusRequest *vyx__LogStatusRequest_, vyx__LogStatusResponse &vyx__LogStatusResponse_);

} // namespace vyxmaintenance

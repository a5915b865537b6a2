// The process-wide namespace table that libgsoap++ resolves by name: WS-Discovery's, defined here
// once. Every context of the library still sets it explicitly (soap_set_namespaces).
#include "wsdd.nsmap"

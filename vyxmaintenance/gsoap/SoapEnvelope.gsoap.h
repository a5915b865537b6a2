// Intentionally empty: soapcpp2 generates gSOAP's standard SOAP-ENV header and fault binding
// and the global callbacks from it.

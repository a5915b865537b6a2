// Input of soapcpp2 for the WS-Discovery binding of libsondrel. The build copies gSOAP's own
// wsdd.h next to the generated files with the Types list retyped to a plain string, so that
// Types texts pass through verbatim (gSOAP would otherwise rewrite each entry as a QName).
#import "wsdd.h"

// The global namespace table that libgsoap++ refers to; contexts install their own table.
#include "soap.nsmap"

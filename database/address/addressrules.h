#pragma once

#include <QString>

class DataSet;
class TADOLib;

// What every address record gets before it is posted, whether typed into
// the address book or imported: a firm or a name is required, the record
// number and the mnemonic address number are given when missing, and a new
// record is dated. Raises DatabaseError to refuse the post.
void AddressBeforePost(DataSet &dataSet, TADOLib &lib);
// The next free address number for the current record of dataSet, read
// through lib; the bare stem when the database cannot tell.
QString NextAddrId(DataSet &dataSet, TADOLib &lib);

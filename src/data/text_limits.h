#pragma once

// The longest text an input box takes for a value: the shortest column the value is stored in or
// later copied into (the schema's VARCHAR lengths count characters). A longer text would be
// accepted where it is typed and then break every later statement that copies it: a warehouse
// name goes into BUSBILL.CKNAME (200); goods texts into STOCKINFO (500); an employee name into
// ZLCKINFO.CKMAN (500); an employee code becomes an operator code, ZLUSERINFO.USERCODE (200).
namespace text_limits {

inline constexpr int kWarehouseName = 200;  // ZLCKINFO.CKNAME -> BUSBILL.CKNAME
inline constexpr int kWarehouseText = 500;  // ZLCKINFO address, keeper, phone, note
inline constexpr int kGoodsText =
    500;  // ZLSPINFO code, name, spec., unit, barcode, brand, colour -> STOCKINFO
inline constexpr int kGoodsNote = 1000;       // ZLSPINFO.SPNOTE -> BUSBILL_2.SPNOTE
inline constexpr int kTypeNameOfGoods = 500;  // colour, brand, spec., unit lists -> STOCKINFO
inline constexpr int kTypeName = 1000;        // ZLTYPE.TYPENAME (settlement, receipt and issue types)
inline constexpr int kEmployeeName = 500;     // ZLEMPLOYEE.EMPNAME -> ZLCKINFO.CKMAN, OPERMAN
inline constexpr int kEmployeeCode = 200;     // ZLEMPLOYEE.EMPCODE -> ZLUSERINFO.USERCODE
inline constexpr int kEmployeeText = 1000;    // other ZLEMPLOYEE texts
inline constexpr int kUnitText = 1000;        // ZLCUSTOM texts -> BUSBILL (1000)
inline constexpr int kClassName = 500;        // ZLSPCLASS / ZLCUSTOMCLASS / ZLEMPLOYEECLASS.CLASSNAME
inline constexpr int kBillText = 1000;        // BUSBILL header texts, BUSBILL_2.SPNOTE

// The type list whose names go into goods columns (1 colour, 2 brand, 3 specification, 6 unit)
// takes the goods limit; the others the type list's own.
inline int typeNameLimit(int typeCode) {
    return typeCode == 1 || typeCode == 2 || typeCode == 3 || typeCode == 6 ? kTypeNameOfGoods : kTypeName;
}

}  // namespace text_limits

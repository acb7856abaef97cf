#include "foundation/config/UITextsBase.h"

namespace sdk {

const FieldTable<UITextsBase>& UITextsBase::fields() {
    static const auto table = FieldTable<UITextsBase>{
        {"alertTitle", &UITextsBase::alertTitle},
        {"okButtonTitle", &UITextsBase::okButtonTitle},
        {"cancelButtonTitle", &UITextsBase::cancelButtonTitle},
        {"purchaseError40001Text", &UITextsBase::purchaseError40001Text},
        {"purchaseError40002Text", &UITextsBase::purchaseError40002Text},
        {"purchaseError40003Text", &UITextsBase::purchaseError40003Text},
        {"purchaseError40004Text", &UITextsBase::purchaseError40004Text},
        {"purchaseError40005Text", &UITextsBase::purchaseError40005Text},
        {"purchaseError40006Text", &UITextsBase::purchaseError40006Text},
        {"purchaseError40007Text", &UITextsBase::purchaseError40007Text},
        {"purchaseError40008Text", &UITextsBase::purchaseError40008Text},
        {"purchaseError40009Text", &UITextsBase::purchaseError40009Text},
        {"purchaseStateText1", &UITextsBase::purchaseStateText1},
        {"purchaseStateText2", &UITextsBase::purchaseStateText2},
        {"purchaseStateText3", &UITextsBase::purchaseStateText3},
        {"purchaseStateText4", &UITextsBase::purchaseStateText4},
    };
    return table;
}

}  // namespace sdk

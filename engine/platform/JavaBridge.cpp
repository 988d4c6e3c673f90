/*
 * Builds the texts that identify a Java method and gives the class name of a possibly empty
 * JavaObject. Names include the descriptor, so overloads stay distinct.
 */
#include "engine/platform/JavaBridge.h"

const std::string& JavaObject::className() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    return handle_ ? handle_->className() : none;
}

std::string javaSignature(std::span<const JavaArg> args, JavaType result) {
    std::string signature = "(";
    for (const JavaArg& arg : args)
        signature += std::holds_alternative<std::string>(arg) ? "Ljava/lang/String;" : "F";
    signature += ')';
    signature += result == JavaType::Boolean ? 'Z' : 'V';
    return signature;
}

std::string javaMethodName(std::string_view className, std::string_view method, std::span<const JavaArg> args,
                           JavaType result) {
    std::string name(className);
    name += '.';
    name += method;
    name += javaSignature(args, result);
    return name;
}

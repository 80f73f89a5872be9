#pragma once
// The error a config loader raises: the data file it was reading and what
// went wrong. The load step catches it, logs it and stops the pass.

#include <stdexcept>
#include <string>

class QVConfigLoadError : public std::runtime_error {
 public:
  QVConfigLoadError(std::string fileName, const std::string& what)
      : std::runtime_error(fileName + ": " + what), fileName_(std::move(fileName)) {}
  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
};

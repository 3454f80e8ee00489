#pragma once

#include <QChar>

namespace q5 {

// The two facts of the system locale that the program depends on: the decimal separator of
// every frequency and tone text, and whether the interface should start in Chinese.
// Tests stand in a comma-separator or Chinese locale through FixedLocale.
class SystemLocale {
 public:
  virtual ~SystemLocale() = default;
  virtual QChar decimalSeparator() const = 0;
  virtual bool languageIsChinese() const = 0;
};

class HostLocale : public SystemLocale {
 public:
  QChar decimalSeparator() const override;
  bool languageIsChinese() const override;
};

class FixedLocale : public SystemLocale {
 public:
  FixedLocale(QChar separator, bool chinese) : separator_(separator), chinese_(chinese) {}
  QChar decimalSeparator() const override { return separator_; }
  bool languageIsChinese() const override { return chinese_; }

 private:
  QChar separator_;
  bool chinese_;
};

}  // namespace q5

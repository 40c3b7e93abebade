// The exact path: every figure as a ratio of big integers. With i = a/b,
// G = (a + b)^N and B = b^N:
//   payment        P x a x G / (b x (G - B))
//   present value  M x b x (G - B) / (a x G)
#include <gmp.h>

#include "lender/annuity.h"

namespace debtrix {
namespace {

class BigInteger {
 public:
  BigInteger() { mpz_init(z_); }
  explicit BigInteger(int64_t n) { mpz_init_set_si(z_, n); }
  ~BigInteger() { mpz_clear(z_); }
  BigInteger(const BigInteger&) = delete;
  BigInteger& operator=(const BigInteger&) = delete;
  mpz_ptr get() { return z_; }
  mpz_srcptr get() const { return z_; }

 private:
  mpz_t z_;
};

// G = (a + b)^N and G - B.
struct Powers {
  BigInteger grown;  // G
  BigInteger gain;   // G - B

  Powers(const PeriodicRate& rate, int64_t count) {
    BigInteger base(rate.num);
    mpz_add_ui(base.get(), base.get(), static_cast<unsigned long>(rate.den));
    mpz_pow_ui(grown.get(), base.get(), static_cast<unsigned long>(count));
    BigInteger b(rate.den);
    mpz_pow_ui(gain.get(), b.get(), static_cast<unsigned long>(count));
    mpz_sub(gain.get(), grown.get(), gain.get());
  }
};

// floor(x / y + 1/2) for positive y.
std::optional<Cents> RoundedRatio(const BigInteger& x, const BigInteger& y) {
  BigInteger twice_x, twice_y, q;
  mpz_mul_2exp(twice_x.get(), x.get(), 1);
  mpz_add(twice_x.get(), twice_x.get(), y.get());
  mpz_mul_2exp(twice_y.get(), y.get(), 1);
  mpz_fdiv_q(q.get(), twice_x.get(), twice_y.get());
  if (!mpz_fits_slong_p(q.get())) return std::nullopt;
  return static_cast<Cents>(mpz_get_si(q.get()));
}

}  // namespace

std::optional<Cents> RegularPaymentExact(Cents principal, const PeriodicRate& rate, int64_t count) {
  const Powers p(rate, count);
  BigInteger x, y;
  mpz_mul_si(x.get(), p.grown.get(), principal);
  mpz_mul_si(x.get(), x.get(), rate.num);
  mpz_mul_si(y.get(), p.gain.get(), rate.den);
  return RoundedRatio(x, y);
}

std::optional<Cents> PresentValueExact(Cents payment, const PeriodicRate& rate, int64_t count) {
  const Powers p(rate, count);
  BigInteger x, y;
  mpz_mul_si(x.get(), p.gain.get(), payment);
  mpz_mul_si(x.get(), x.get(), rate.den);
  mpz_mul_si(y.get(), p.grown.get(), rate.num);
  return RoundedRatio(x, y);
}

int ComparePresentValueExact(Cents payment, const PeriodicRate& rate, int64_t count,
                             Cents principal) {
  const Powers p(rate, count);
  BigInteger x, y;
  mpz_mul_si(x.get(), p.gain.get(), payment);
  mpz_mul_si(x.get(), x.get(), rate.den);
  mpz_mul_si(y.get(), p.grown.get(), rate.num);
  mpz_mul_si(y.get(), y.get(), principal);
  const int c = mpz_cmp(x.get(), y.get());
  return (c > 0) - (c < 0);
}

}  // namespace debtrix

#ifndef QUILLBAX_LINUX_PROGRAM_OVERLOADED_H_
#define QUILLBAX_LINUX_PROGRAM_OVERLOADED_H_

namespace quillbax {

// One visitor of a variant's alternatives from several lambdas, one for each: std::visit over
// it fails to compile where an alternative has none.
template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_OVERLOADED_H_

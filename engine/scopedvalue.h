#pragma once
// Gives a working value of the run another value for the length of a scope and puts the old
// one back when the scope ends, however it ends (a refusal in the middle throws), so the next
// run never starts from another run's value.

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& value, T during) : m_value(value), m_before(value) { m_value = during; }
    ~ScopedValue() { m_value = m_before; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_value;
    T m_before;
};

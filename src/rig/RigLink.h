#pragma once

#include <QString>

#include <cstdint>

// What the log's band keys need of rig control.
class RigLink {
public:
    virtual ~RigLink() = default;
    // Rig control is wanted and the rig answers.
    virtual bool isOnLine() const = 0;
    // The frequency display of the log window ("14025 KHz", "Cat inactif", ...).
    virtual QString frequencyText() const = 0;
    // Simplex on this frequency when rig control is wanted; nothing otherwise.
    virtual void TuneRigToFrequency(int32_t frequencyHz) = 0;
};

// No rig control: the band keys change the log only.
class NoRigLink : public RigLink {
public:
    bool isOnLine() const override { return false; }
    QString frequencyText() const override { return QStringLiteral("----"); }
    void TuneRigToFrequency(int32_t) override {}
};

// Lets the program plug its rig control in after the band keys were wired.
class RigLinkSlot : public RigLink {
public:
    explicit RigLinkSlot(RigLink &initial) : m_target(&initial) {}
    void plug(RigLink &target) { m_target = &target; }

    bool isOnLine() const override { return m_target->isOnLine(); }
    QString frequencyText() const override { return m_target->frequencyText(); }
    void TuneRigToFrequency(int32_t frequencyHz) override { m_target->TuneRigToFrequency(frequencyHz); }

private:
    RigLink *m_target;
};
